#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/start_up.h"
#include "command_line.h"
#include "hosts/headless_host.h"
#include "hosts/script.h"
#include "hosts/sdl_host.h"
#include "platform/machine.h"

#ifndef DEBTCLOCK_VERSION
#define DEBTCLOCK_VERSION "dev"
#endif

namespace {

// Figures for the window benchmark: time to the first frame, ticks, and how
// late the program read each clock step.
void writeStats(const std::string& path, const dc::SdlHostTiming& t, int64_t ticks) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) {
    std::fprintf(stderr, "debtclock: cannot write %s\n", path.c_str());
    return;
  }
  std::fprintf(file,
               "first_frame_ms %.1f\nticks %lld\nsteps_seen %lld\nsteps_skipped %lld\n"
               "max_step_lateness_ms %.2f\nrun_seconds %.2f\n",
               static_cast<double>(t.firstFrameMicroseconds) / 1000.0,
               static_cast<long long>(ticks), static_cast<long long>(t.stepsSeen),
               static_cast<long long>(t.stepsSkipped),
               static_cast<double>(t.maxLatenessMicroseconds) / 1000.0,
               static_cast<double>(t.runMicroseconds) / 1e6);
  std::fclose(file);
}

// A headless run's ticks over its clock steps: what a window that reads every
// step should match.
void writeStats(const std::string& path, int64_t steps, int64_t ticks) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) {
    std::fprintf(stderr, "debtclock: cannot write %s\n", path.c_str());
    return;
  }
  std::fprintf(file, "ticks %lld\nsteps_seen %lld\n", static_cast<long long>(ticks),
               static_cast<long long>(steps));
  std::fclose(file);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace dc;
  const auto launchedAt = std::chrono::steady_clock::now();
  // A closed pipe on standard output is a write error to report, not an end.
  std::signal(SIGPIPE, SIG_IGN);
  std::string error;
  const auto options = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "debtclock: %s (see debtclock --help)\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(usageText, stdout);
    return 0;
  }
  if (options->version) {
    std::printf("debtclock %s\n", DEBTCLOCK_VERSION);
    return 0;
  }
  Script script;
  const std::shared_ptr<ScriptOutcome> outcome = script.outcome;
  if (options->scriptPath) {
    auto loaded = loadScript(*options->scriptPath, options->headless, error);
    if (!loaded) {
      std::fprintf(stderr, "debtclock: %s\n", error.c_str());
      return 2;
    }
    script = std::move(*loaded);
    script.outcome = outcome;
  }
  std::unique_ptr<Host> host;
  if (options->headless) {
    host = std::make_unique<HeadlessHost>(std::move(script), options->clockStart, std::cout,
                                          std::cerr);
  } else {
    SdlHostOptions window{options->scale, options->fullscreen, options->clockStart, launchedAt,
                          std::move(script)};
    host = SdlHost::open(window, error);
    if (!host) {
      std::fprintf(stderr, "debtclock: %s; run with --headless --script FILE to go without one\n",
                   error.c_str());
      return 1;
    }
  }
  auto machine = std::make_unique<Machine>(*host);
  const int status = startUp(*machine);
  if (options->statsPath && options->headless)
    writeStats(*options->statsPath, static_cast<HeadlessHost&>(*host).steps(), machine->ticks);
  else if (options->statsPath)
    writeStats(*options->statsPath, static_cast<SdlHost&>(*host).timing(), machine->ticks);
  // A bad line read as the script played, or an output that was lost.
  if (outcome->badLine) return 2;
  if (outcome->outputFailed) return 3;
  return status;
}
