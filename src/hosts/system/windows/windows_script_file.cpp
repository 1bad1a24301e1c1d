#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "hosts/system/script_file.h"
#include "hosts/system/wide_text.h"

namespace dc {

// A script is an ordinary file here: a Windows pipe cannot be read without
// blocking through a descriptor, so none is taken.
int openScriptFile(const std::string& path, bool& pipe, std::string& why) {
  pipe = false;
  const std::wstring name = systemPath(path);
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    why = "is a directory, not a script";
    return -1;
  }
  const int fd = ::_wopen(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) {
    why = std::string("cannot be read: ") + std::strerror(errno);
    return -1;
  }
  if (::GetFileType(reinterpret_cast<HANDLE>(::_get_osfhandle(fd))) != FILE_TYPE_DISK) {
    ::_close(fd);
    why = "is a device, not a script";
    return -1;
  }
  return fd;
}

int waitUntilReadable(int, int milliseconds) {
  ::Sleep(static_cast<DWORD>(milliseconds));
  return 0;
}

long readScriptFile(int fd, char* into, size_t size) {
  return ::_read(fd, into, static_cast<unsigned>(size));
}

bool rewindScriptFile(int fd) { return ::_lseek(fd, 0, SEEK_SET) == 0; }

void closeScriptFile(int fd) { ::_close(fd); }

}  // namespace dc
