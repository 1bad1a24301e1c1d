#include "host_choice.h"

#include <cstdio>
#include <iostream>

#include "hosts/headless/headless_host.h"
#include "hosts/shared/bell_console.h"
#if DEBTCLOCK_HAS_TERMINAL
#include "hosts/terminal/terminal_host.h"
#endif
#if DEBTCLOCK_HAS_WINDOW
#include "hosts/window/window_host.h"
#endif
#if DEBTCLOCK_HAS_WINDOWS
#include "hosts/windows/windows_host.h"
#endif

namespace dc {

namespace {

// A host whose bell is its own, beside the system's console.
template <typename AHost>
class WithBell final : public RunHost {
 public:
  WithBell(std::unique_ptr<AHost> host, Console& systemConsole)
      : host_(std::move(host)), console_(systemConsole, *host_) {}
  Host& host() override { return *host_; }
  Console& console() override { return console_; }
  RunStats stats(int64_t ticks) const override { return host_->stats(ticks); }
  const ScriptOutcome& outcome() const override { return host_->outcome(); }

 private:
  std::unique_ptr<AHost> host_;
  BellConsole console_;
};

// A host that is the console too.
template <typename AHost>
class AsConsole final : public RunHost {
 public:
  explicit AsConsole(std::unique_ptr<AHost> host) : host_(std::move(host)) {}
  Host& host() override { return *host_; }
  Console& console() override { return *host_; }
  RunStats stats(int64_t ticks) const override { return host_->stats(ticks); }
  const ScriptOutcome& outcome() const override { return host_->outcome(); }

 private:
  std::unique_ptr<AHost> host_;
};

#if DEBTCLOCK_HAS_TERMINAL
std::unique_ptr<RunHost> openTerminal(const CommandLine& options, RunOptions realTime,
                                      std::string& error) {
  auto terminal = TerminalHost::open(std::move(realTime), options.terminalColours, error);
  if (!terminal) {
    error = "cannot run in the terminal: " + error;
    return nullptr;
  }
  return std::make_unique<AsConsole<TerminalHost>>(std::move(terminal));
}
#endif

}  // namespace

std::unique_ptr<RunHost> openHost(const CommandLine& options, RunOptions realTime,
                                  Console& systemConsole, std::string& error) {
  if (options.headless)
    return std::make_unique<WithBell<HeadlessHost>>(
        std::make_unique<HeadlessHost>(std::move(realTime.script), options.clockStart, std::cout,
                                       std::cerr),
        systemConsole);
#if DEBTCLOCK_HAS_WINDOWS
  if (!options.terminal) {
    auto window = WindowsHost::open(
        {realTime, options.scale, options.fullscreen, options.screenSaver}, error);
    if (window) return std::make_unique<WithBell<WindowsHost>>(std::move(window), systemConsole);
    error += "; run with --headless --script FILE to go without one";
    return nullptr;
  }
#endif
#if DEBTCLOCK_HAS_WINDOW
  if (!options.terminal) {
    auto window =
        WindowHost::open({realTime, options.scale, options.fullscreen, options.screenSaver}, error);
    if (window) return std::make_unique<WithBell<WindowHost>>(std::move(window), systemConsole);
#if DEBTCLOCK_HAS_TERMINAL
    if (TerminalHost::available()) {
      // Over SSH or on a console the clock shows in the terminal instead.
      std::fprintf(stderr, "debtclock: %s; running in the terminal\n", error.c_str());
      return openTerminal(options, std::move(realTime), error);
    }
#endif
    error += "; run with --headless --script FILE to go without one";
    return nullptr;
  }
#endif
#if DEBTCLOCK_HAS_TERMINAL
  return openTerminal(options, std::move(realTime), error);
#else
  error = options.terminal ? "this build has no terminal host" : "this build has no window";
  error += "; run with --headless --script FILE";
  return nullptr;
#endif
}

}  // namespace dc
