#include "hosts/system/windows/windows_file_system.h"

#include <algorithm>
#include <charconv>

#include "hosts/system/wide_text.h"

namespace dc {

namespace {

// The error a Windows error code stands for.
FileError fileErrorOf(DWORD error) {
  switch (error) {
    case ERROR_SUCCESS: return FileError::None;
    case ERROR_FILE_NOT_FOUND: return FileError::NotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_DIRECTORY: return FileError::NotADirectory;
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_ACCESS: return FileError::AccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE: return FileError::Busy;
    case ERROR_WRITE_PROTECT: return FileError::ReadOnly;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return FileError::Exists;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_NOT_ENOUGH_QUOTA: return FileError::NoSpace;
    case ERROR_FILE_TOO_LARGE: return FileError::TooLarge;
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED: return FileError::Unsupported;
    default: return FileError::Other;
  }
}

FileError lastError() { return fileErrorOf(::GetLastError()); }

std::wstring::size_type nameStart(const std::wstring& path) {
  const auto slash = path.find_last_of(L"\\/:");
  return slash == std::wstring::npos ? 0 : slash + 1;
}

bool isDirectory(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.empty() ? L"." : path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A save's hidden name beside its target, before its attempt number:
// ".NAME.PID-", so that what a killed save left can be told from a save of a
// program still running.
std::wstring temporaryStem(const std::wstring& target) {
  const auto start = nameStart(target);
  return target.substr(0, start) + L"." + target.substr(start) + L"." +
         std::to_wstring(::GetCurrentProcessId()) + L"-";
}

// The process whose save left `name` beside a target named `filename`, or 0
// when the name is no such leftover.
DWORD leftoverOwner(const std::string& name, const std::string& filename) {
  const std::string prefix = "." + filename + ".";
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
  const char* const end = name.data() + name.size();
  unsigned long pid = 0;
  const auto [afterPid, pidError] = std::from_chars(name.data() + prefix.size(), end, pid);
  if (pidError != std::errc{} || afterPid == end || *afterPid != '-' || pid == 0) return 0;
  unsigned attempt = 0;
  const auto [afterAttempt, attemptError] = std::from_chars(afterPid + 1, end, attempt);
  if (attemptError != std::errc{} || afterAttempt != end) return 0;
  return static_cast<DWORD>(pid);
}

bool isRunning(DWORD pid) {
  const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == nullptr) return ::GetLastError() == ERROR_ACCESS_DENIED;  // another user's
  DWORD code = 0;
  const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  ::CloseHandle(process);
  return running;
}

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Every byte the file has or may come to have: the range a save in place
// holds alone from its write to its cut, and a reader shares while it reads.
// Waits while another process holds it the other way; a lock the file's
// system does not keep (a share of an old server) is done without.
void lockWhole(HANDLE handle, DWORD flags) {
  OVERLAPPED from{};
  ::LockFileEx(handle, flags, 0, MAXDWORD, MAXDWORD, &from);
}

void unlockWhole(HANDLE handle) {
  OVERLAPPED from{};
  ::UnlockFileEx(handle, 0, MAXDWORD, MAXDWORD, &from);
}

}  // namespace

WindowsFileSystem::~WindowsFileSystem() {
  for (HANDLE handle : open_)
    if (handle != nullptr) ::CloseHandle(handle);
}

FileHandle WindowsFileSystem::adopt(HANDLE handle) {
  for (size_t i = 0; i < open_.size(); ++i) {
    if (open_[i] == nullptr) {
      open_[i] = handle;
      return {static_cast<int>(i)};
    }
  }
  open_.push_back(handle);
  return {static_cast<int>(open_.size() - 1)};
}

HANDLE WindowsFileSystem::handleOf(FileHandle file) const {
  const auto i = static_cast<size_t>(file.id);
  return file && i < open_.size() && open_[i] != nullptr ? open_[i] : INVALID_HANDLE_VALUE;
}

PathStatus WindowsFileSystem::status(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(systemPath(path).c_str(), GetFileExInfoStandard, &data))
    return {lastError()};
  const PathKind kind = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Directory
                        : (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE)  ? PathKind::Other
                                                                           : PathKind::File;
  return {FileError::None, kind, static_cast<unsigned>(data.dwFileAttributes)};
}

// A save replaces the file named: moving a file over a link puts the file in
// the link's place, as the Explorer's own saves do.
FileError WindowsFileSystem::saveTarget(const std::string& path, std::string& target) {
  target = path;
  return FileError::None;
}

FileError WindowsFileSystem::checkWritable(const std::string& path) {
  const std::wstring name = systemPath(path);
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    return FileError::AccessDenied;
  // The access list decides the rest: asking for write access tells.
  const HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_WRITE, shareAll, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return lastError();
  ::CloseHandle(handle);
  return FileError::None;
}

FileError WindowsFileSystem::openForReading(const std::string& path, FileHandle& file) {
  const std::wstring name = systemPath(path);
  if (isDirectory(name)) return FileError::NotAFile;
  const HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const FileError error = lastError();
    if (error == FileError::NotFound && !isDirectory(name.substr(0, nameStart(name))))
      return FileError::NotADirectory;
    return error;
  }
  // Only a file on a disk: a pipe or a device (NUL, COM1) is none.
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    return FileError::NotAFile;
  }
  // After a save in place that is under way, never between its write and its cut.
  lockWhole(handle, 0);
  file = adopt(handle);
  return FileError::None;
}

FileError WindowsFileSystem::createTemporary(const std::string& target, std::optional<unsigned>,
                                             FileHandle& file, std::string& name) {
  // Ordinary attributes: the file keeps them when it takes the target's place.
  const std::wstring stem = temporaryStem(systemPath(target));
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring candidate = stem + std::to_wstring(attempt);
    const HANDLE handle = ::CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const FileError error = lastError();
      if (error == FileError::Exists) continue;
      return error;
    }
    file = adopt(handle);
    name = narrowed(candidate);
    return FileError::None;
  }
  return FileError::Exists;
}

// Every temporary file has its name from the start here.
FileError WindowsFileSystem::nameTemporary(FileHandle, const std::string&, std::string&) {
  return FileError::Unsupported;
}

// Shared, so that a second save in place opens too and waits on the lock for
// its turn: each writes and cuts alone, and the file holds the later record.
FileError WindowsFileSystem::openForOverwriting(const std::string& path, FileHandle& file) {
  const HANDLE handle =
      ::CreateFileW(systemPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return lastError();
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    return FileError::NotAFile;
  }
  lockWhole(handle, LOCKFILE_EXCLUSIVE_LOCK);
  file = adopt(handle);
  return FileError::None;
}

FileError WindowsFileSystem::cutToLength(FileHandle file, size_t length) {
  const HANDLE handle = handleOf(file);
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>(length);
  if (!::SetFilePointerEx(handle, at, nullptr, FILE_BEGIN) || !::SetEndOfFile(handle))
    return lastError();
  return FileError::None;
}

void WindowsFileSystem::removeLeftovers(const std::string& target) {
  const std::wstring wideTarget = systemPath(target);
  const std::wstring folder = wideTarget.substr(0, nameStart(wideTarget));
  const std::string filename = narrowed(wideTarget.substr(nameStart(wideTarget)));
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW((folder + L".*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const DWORD owner = leftoverOwner(narrowed(found.cFileName), filename);
    // Only a process that is gone: a save still running needs its file. Our
    // own number is a dead process's, given out again: we are not saving
    // yet. A save still writing holds its file open unshared, so it could
    // not go even if its owner's number were taken.
    if (owner != 0 && (owner == ::GetCurrentProcessId() || !isRunning(owner)))
      ::DeleteFileW((folder + found.cFileName).c_str());
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

FileError WindowsFileSystem::read(FileHandle file, char* buffer, size_t size, size_t& count) {
  DWORD n = 0;
  const DWORD ask = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
  if (!::ReadFile(handleOf(file), buffer, ask, &n, nullptr)) return lastError();
  count = n;
  return FileError::None;
}

FileError WindowsFileSystem::write(FileHandle file, const char* buffer, size_t size,
                                   size_t& count) {
  DWORD n = 0;
  const DWORD ask = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
  if (!::WriteFile(handleOf(file), buffer, ask, &n, nullptr)) return lastError();
  count = n;
  return FileError::None;
}

FileError WindowsFileSystem::sync(FileHandle file) {
  return ::FlushFileBuffers(handleOf(file)) ? FileError::None : lastError();
}

FileError WindowsFileSystem::close(FileHandle file) {
  const HANDLE handle = handleOf(file);
  if (handle == INVALID_HANDLE_VALUE) return FileError::Other;
  open_[static_cast<size_t>(file.id)] = nullptr;
  // At once: a lock the handle takes with it may be let go of later.
  unlockWhole(handle);
  return ::CloseHandle(handle) ? FileError::None : lastError();
}

FileError WindowsFileSystem::replace(const std::string& from, const std::string& to) {
  if (!::MoveFileExW(systemPath(from).c_str(), systemPath(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return lastError();
  return FileError::None;
}

void WindowsFileSystem::remove(const std::string& path) { ::DeleteFileW(systemPath(path).c_str()); }

}  // namespace dc
