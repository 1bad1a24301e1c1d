#pragma once
#include <memory>
#include <string>

#include "command_line.h"
#include "hosts/shared/bell_console.h"
#include "hosts/shared/real_time_core.h"
#include "hosts/shared/run_report.h"
#include "platform/console.h"
#include "platform/host.h"

namespace dc {

// The host a run is on, with the console the program writes its report to
// and what the host tells at the end of the run.
class RunHost {
 public:
  // A host whose bell is its own, beside the system's console. `report` and
  // `bell` are parts of `host`.
  RunHost(std::unique_ptr<Host> host, RunReport& report, Console& systemConsole, Bell& bell)
      : host_(std::move(host)),
        report_(report),
        bellConsole_(std::make_unique<BellConsole>(systemConsole, bell)),
        console_(*bellConsole_) {}
  // A host that is the console too, and tells `report`.
  RunHost(std::unique_ptr<Host> host, RunReport& report, Console& console)
      : host_(std::move(host)), report_(report), console_(console) {}

  Host& host() { return *host_; }
  Console& console() { return console_; }
  const RunReport& report() const { return report_; }

 private:
  std::unique_ptr<Host> host_;
  RunReport& report_;
  std::unique_ptr<BellConsole> bellConsole_;
  Console& console_;
};

// What the command line asks for that runs no clock, where this build has
// it: a screen saver's settings window, or a second full-screen screen saver
// while one runs. True when that was done and the run has ended.
bool runWithoutClock(const CommandLine& options);

// Opens the host the command line asks for, of those this build has:
// headless, else a window, else the terminal (also where no window can be
// opened: over SSH, on a console). Nothing, with a one-line `error`, when
// none can be opened.
std::unique_ptr<RunHost> openHost(const CommandLine& options, RunOptions run,
                                  Console& systemConsole, std::string& error);

}  // namespace dc
