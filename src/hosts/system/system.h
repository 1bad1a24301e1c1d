#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/file_system.h"

namespace dc {

// The operating system around a run, apart from its host: the console the
// report and the bell go to, and the files.
class System {
 public:
  virtual ~System() = default;
  virtual Console& console() = 0;
  virtual FileSystem& files() = 0;
};

// Readies the process for a run on this system and returns its parts.
// Called first, before anything is written to standard output or error.
std::unique_ptr<System> openSystem();

// The command line after the program's name, each argument as UTF-8.
std::vector<std::string> commandLineArguments(int argc, char** argv);

}  // namespace dc
