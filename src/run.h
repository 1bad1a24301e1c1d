#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/system/system.h"

namespace dc {

// How the program ends, as its exit status says.
enum class ExitStatus : int {
  Ended = 0,       // as the user or the script ended it, or after --help or --version
  NoHost = 1,      // no window and no terminal could be opened
  BadUsage = 2,    // the command line, the data folder or a line of the script is wrong
  OutputLost = 3,  // a screenshot or the --stats record could not be written
};

// The program on `system`: `arguments` is the command line after the
// program's name. Checks the options, readies the data folder, loads the
// script, opens the host, runs the clock and writes the --stats record.
// `launchedAt` (steady microseconds) is when the process started, for the
// time to the first frame.
ExitStatus run(const std::vector<std::string>& arguments, System& system, int64_t launchedAt);

}  // namespace dc
