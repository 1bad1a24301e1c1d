#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/start_up.h"
#include "command_line.h"
#include "hosts/bell_console.h"
#include "hosts/headless_host.h"
#include "hosts/posix_console.h"
#include "hosts/posix_file_system.h"
#include "hosts/script.h"
#include "hosts/sdl_host.h"
#include "platform/machine.h"

#ifndef DEBTCLOCK_VERSION
#define DEBTCLOCK_VERSION "dev"
#endif

namespace {

// The --stats file, which the benchmarks read: the run's ticks and the clock
// steps the program read and, from a window, how well it kept time: the time
// to the first frame and how late the program read each clock step.
void writeStats(const std::string& path, int64_t ticks, int64_t steps,
                const dc::SdlHostTiming* window) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) {
    std::fprintf(stderr, "debtclock: cannot write %s\n", path.c_str());
    return;
  }
  if (window)
    std::fprintf(file, "first_frame_ms %.1f\n",
                 static_cast<double>(window->firstFrameMicroseconds) / 1000.0);
  std::fprintf(file, "ticks %lld\nsteps_seen %lld\n", static_cast<long long>(ticks),
               static_cast<long long>(steps));
  if (window)
    std::fprintf(file, "steps_skipped %lld\nmax_step_lateness_ms %.2f\nrun_seconds %.2f\n",
                 static_cast<long long>(window->stepsSkipped),
                 static_cast<double>(window->maxLatenessMicroseconds) / 1000.0,
                 static_cast<double>(window->runMicroseconds) / 1e6);
  std::fclose(file);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace dc;
  const auto launchedAt = std::chrono::steady_clock::now();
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
  if (options->scriptPath) {
    auto loaded = loadScript(*options->scriptPath, error);
    if (!loaded) {
      std::fprintf(stderr, "debtclock: %s\n", error.c_str());
      return 2;
    }
    script = std::move(*loaded);
  }
  // Both hosts meet the system through the same console and files.
  PosixConsole console;
  PosixFileSystem files;
  std::unique_ptr<HeadlessHost> headless;
  std::unique_ptr<SdlHost> window;
  if (options->headless) {
    headless = std::make_unique<HeadlessHost>(std::move(script), options->clockStart, std::cout,
                                              std::cerr);
  } else {
    SdlHostOptions windowOptions{options->scale, options->fullscreen, options->clockStart,
                                 launchedAt,     std::move(script),   options->screenSaver};
    window = SdlHost::open(windowOptions, error);
    if (!window) {
      std::fprintf(stderr, "debtclock: %s; run with --headless --script FILE to go without one\n",
                   error.c_str());
      return 1;
    }
  }
  Host& host = headless ? static_cast<Host&>(*headless) : *window;
  // The bell is the host's: a tone in a window, a count in a headless run.
  BellConsole hostConsole(console, headless ? static_cast<Bell&>(*headless) : *window);
  auto machine = std::make_unique<Machine>(host, hostConsole, files);
  const RunEnd end = startUp(*machine);
  if (options->statsPath && headless) {
    writeStats(*options->statsPath, end.ticks, headless->steps(), nullptr);
  } else if (options->statsPath) {
    const SdlHostTiming timing = window->timing();
    writeStats(*options->statsPath, end.ticks, timing.stepsSeen, &timing);
  }
  return end.status;
}
