/*
 * Opens a script, a regular file or a pipe, and hands out its bytes through a bare descriptor that
 * the caller closes. A pipe is read without blocking, so waitUntilReadable() does the waiting
 * before readScriptFile().
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "hosts/system/script_file.h"

namespace dc {

int openScriptFile(const std::string& path, bool& pipe, std::string& why) {
  auto refuse = [&](int fd, const std::string& reason) {
    if (fd >= 0) ::close(fd);
    why = reason;
    return -1;
  };
  // A pipe opens once a program has opened it for writing.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return refuse(fd, std::string("cannot be read: ") + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    return refuse(fd, std::string("cannot be read: ") + std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return refuse(fd, "is a directory, not a script");
  pipe = S_ISFIFO(st.st_mode);
  if (!pipe && !S_ISREG(st.st_mode)) return refuse(fd, "is a device, not a script");
  // Set only now, since a non-blocking open would not have waited for the writer.
  if (pipe && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0)
    return refuse(fd, std::string("cannot be read: ") + std::strerror(errno));
  return fd;
}

// Gives 0 on timeout and -1 on error; 1 can also mean the pipe's writer hung up.
int waitUntilReadable(int fd, int milliseconds) {
  pollfd readable{fd, POLLIN, 0};
  return ::poll(&readable, 1, milliseconds);
}

long readScriptFile(int fd, char* into, size_t size) { return ::read(fd, into, size); }

// False for a pipe, which cannot seek.
bool rewindScriptFile(int fd) { return ::lseek(fd, 0, SEEK_SET) == 0; }

void closeScriptFile(int fd) { ::close(fd); }

}  // namespace dc
