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
  // A closed pipe on standard output is a write error to report, not an end.
  std::signal(SIGPIPE, SIG_IGN);
  return std::make_unique<PosixSystem>();
}

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace dc
