#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "hosts/system/output_file.h"
#include "hosts/system/wide_text.h"
#include "platform/message_text.h"

namespace dc {

namespace {

std::string failure(const std::string& path, const std::string& reason) {
  return printable(path) + ": " + reason;
}

// The reason in the words the C library uses on every system.
std::string reasonOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return std::strerror(ENOENT);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return std::strerror(EACCES);
    case ERROR_WRITE_PROTECT: return std::strerror(EROFS);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return std::strerror(ENOSPC);
    default: return std::strerror(EIO);
  }
}

// The C library's file of an open handle, which it then owns. On a failure
// the handle is closed, and the file removed when it was made or emptied
// just now: an empty file is no output.
std::FILE* fileOf(HANDLE handle, const std::string& path, bool emptied, std::string& error) {
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_WRONLY);
  std::FILE* file = fd < 0 ? nullptr : ::_fdopen(fd, "wb");
  if (!file) {
    error = failure(path, std::strerror(errno));
    if (fd >= 0)
      ::_close(fd);
    else
      ::CloseHandle(handle);
    if (emptied) removeOutputFile(path);
    return nullptr;
  }
  return file;
}

}  // namespace

void removeOutputFile(const std::string& path) { ::DeleteFileW(systemPath(path).c_str()); }

bool isOtherThanRegularFile(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(systemPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0;
}

std::FILE* openOutputFile(const std::string& path, std::string& error) {
  const HANDLE handle = ::CreateFileW(systemPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = failure(path, reasonOf(::GetLastError()));
    return nullptr;
  }
  // What a failure from here on leaves: nothing, where the file is new.
  const bool made = ::GetLastError() != ERROR_ALREADY_EXISTS;
  // Emptied only once it is known to be a file on a disk.
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    error = printable(path) + ": not a regular file";
    return nullptr;
  }
  if (!::SetEndOfFile(handle)) {
    error = failure(path, reasonOf(::GetLastError()));
    ::CloseHandle(handle);
    if (made) removeOutputFile(path);
    return nullptr;
  }
  return fileOf(handle, path, true, error);
}

std::FILE* createOutputFile(const std::string& path, std::string& error, bool& taken) {
  // CREATE_NEW: a name that anything has is never written through.
  const HANDLE handle = ::CreateFileW(systemPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  const DWORD reason = ::GetLastError();
  taken = handle == INVALID_HANDLE_VALUE &&
          (reason == ERROR_FILE_EXISTS || reason == ERROR_ALREADY_EXISTS);
  if (handle == INVALID_HANDLE_VALUE) {
    error = failure(path, reasonOf(reason));
    return nullptr;
  }
  return fileOf(handle, path, true, error);
}

}  // namespace dc
