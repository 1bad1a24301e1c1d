#pragma once
#include <memory>
#include <string>

#include "command_line.h"
#include "hosts/shared/real_time_core.h"
#include "hosts/shared/run_stats.h"
#include "hosts/shared/script.h"
#include "platform/console.h"
#include "platform/host.h"

namespace dc {

// The host a run is on, with the console the program writes its report to
// and what the run measured.
class RunHost {
 public:
  virtual ~RunHost() = default;
  virtual Host& host() = 0;
  virtual Console& console() = 0;
  virtual RunStats stats(int64_t ticks) const = 0;
  virtual const ScriptOutcome& outcome() const = 0;
};

// Opens the host the command line asks for, of those this build has:
// headless, else a window, else the terminal (also where no window can be
// opened: over SSH, on a console). Nothing, with a one-line `error`, when
// none can be opened.
std::unique_ptr<RunHost> openHost(const CommandLine& options, RunOptions realTime,
                                  Console& systemConsole, std::string& error);

}  // namespace dc
