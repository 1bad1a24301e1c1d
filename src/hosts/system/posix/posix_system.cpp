#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "hosts/system/posix/posix_console.h"
#include "hosts/system/posix/posix_file_system.h"
#include "hosts/system/system.h"

namespace dc {

namespace {

class PosixSystem final : public System {
 public:
  Console& console() override { return console_; }
  FileSystem& files() override { return files_; }

 private:
  PosixConsole console_;
  PosixFileSystem files_;
};

}  // namespace

std::unique_ptr<System> openSystem() {
  // A standard stream that whoever started us closed is held by /dev/null,
  // opened for reading: no file the run opens takes its number (a text dump
  // must never land in a data file), and a write to it fails as to a closed
  // one. The lowest free number is the one an open takes.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF && ::open("/dev/null", O_RDONLY) < 0) break;
  // A closed pipe on standard output is a write error to report, not an end.
  std::signal(SIGPIPE, SIG_IGN);
  return std::make_unique<PosixSystem>();
}

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace dc
