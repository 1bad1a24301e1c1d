#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/start_up.h"
#include "command_line.h"
#include "hosts/bell_console.h"
#include "hosts/headless_host.h"
#include "hosts/message_text.h"
#include "hosts/output_file.h"
#include "hosts/posix_console.h"
#include "hosts/posix_file_system.h"
#include "hosts/script.h"
#include "hosts/sdl_host.h"
#include "hosts/terminal_host.h"
#include "platform/machine.h"

#ifndef DEBTCLOCK_VERSION
#define DEBTCLOCK_VERSION "dev"
#endif

namespace {

// The --stats file, which the benchmarks read: the run's ticks and the clock
// steps the program read; from a window, how well it kept time (the time to
// the first frame, how late the program read each clock step); from a
// terminal, what the run sent it. False, with `error` set, when it could not
// be written.
bool writeStats(const std::string& path, int64_t ticks, int64_t steps,
                const dc::SdlHostTiming* window, const dc::TerminalHostFigures* terminal,
                std::string& error) {
  std::FILE* file = dc::openOutputFile(path, error);
  if (!file) return false;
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
  if (terminal)
    std::fprintf(
        file,
        "terminal_frames %lld\nterminal_frame_bytes_median %lld\n"
        "terminal_frame_bytes_max %lld\nterminal_bytes_per_tick %.1f\n"
        "terminal_whole_screens %lld\nterminal_whole_screen_bytes %lld\n",
        static_cast<long long>(terminal->frames), static_cast<long long>(terminal->medianFrame),
        static_cast<long long>(terminal->largestFrame),
        ticks > 0 ? static_cast<double>(terminal->frameBytes) / static_cast<double>(ticks) : 0.0,
        static_cast<long long>(terminal->wholeScreens),
        static_cast<long long>(terminal->wholeScreenBytes));
  return dc::closeOutputFile(file, path, error);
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
  // A pipe would hold the end of the run up, a device swallow the figures.
  if (options->statsPath && isOtherThanRegularFile(*options->statsPath)) {
    std::fprintf(stderr, "debtclock: --stats %s is not a regular file\n",
                 quoted(*options->statsPath).c_str());
    return 2;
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
  // The hosts meet the system through the same console and files; in a
  // terminal the host is the console.
  PosixConsole posixConsole;
  PosixFileSystem files;
  std::unique_ptr<HeadlessHost> headless;
  std::unique_ptr<SdlHost> window;
  std::unique_ptr<TerminalHost> terminal;
  if (options->headless) {
    headless = std::make_unique<HeadlessHost>(std::move(script), options->clockStart, std::cout,
                                              std::cerr);
  } else if (!options->terminal) {
    SdlHostOptions windowOptions{
        options->scale, options->fullscreen, options->clockStart, launchedAt,
        script,         options->screenSaver};
    window = SdlHost::open(windowOptions, error);
    if (!window && !TerminalHost::available()) {
      std::fprintf(stderr, "debtclock: %s; run with --headless --script FILE to go without one\n",
                   error.c_str());
      return 1;
    }
    // Over SSH or on a console the clock shows in the terminal instead.
    if (!window) std::fprintf(stderr, "debtclock: %s; running in the terminal\n", error.c_str());
  }
  if (!headless && !window) {
    terminal = TerminalHost::open({options->clockStart, std::move(script)}, error);
    if (!terminal) {
      std::fprintf(stderr, "debtclock: cannot run in the terminal: %s\n", error.c_str());
      return 1;
    }
  }
  Host& host = headless ? static_cast<Host&>(*headless)
               : window ? static_cast<Host&>(*window)
                        : *terminal;
  // A window's bell is a tone and a headless run's a count; in a terminal
  // the host is the console, bell and all.
  std::optional<BellConsole> hostConsole;
  if (headless)
    hostConsole.emplace(posixConsole, *headless);
  else if (window)
    hostConsole.emplace(posixConsole, *window);
  Console& console = terminal ? static_cast<Console&>(*terminal) : *hostConsole;
  auto machine = std::make_unique<Machine>(host, console, files);
  const RunEnd end = startUp(*machine);
  bool statsWritten = true;
  if (options->statsPath && headless) {
    statsWritten =
        writeStats(*options->statsPath, end.ticks, headless->steps(), nullptr, nullptr, error);
  } else if (options->statsPath && terminal) {
    const TerminalHostFigures figures = terminal->figures();
    statsWritten =
        writeStats(*options->statsPath, end.ticks, figures.stepsSeen, nullptr, &figures, error);
  } else if (options->statsPath) {
    const SdlHostTiming timing = window->timing();
    statsWritten =
        writeStats(*options->statsPath, end.ticks, timing.stepsSeen, &timing, nullptr, error);
  }
  if (!statsWritten) {
    std::fprintf(stderr, "debtclock: --stats %s\n", error.c_str());
    outcome->outputFailed = true;
  }
  // A bad line read as the script played, or an output that was lost.
  if (outcome->badLine) return 2;
  if (outcome->outputFailed) return 3;
  return end.status;
}
