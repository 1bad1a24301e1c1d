#include "host_choice.h"

#include <cstdio>
#include <iostream>

#include "hosts/headless/headless_host.h"
#if DEBTCLOCK_HAS_TERMINAL
#include "hosts/terminal/terminal_host.h"
#endif
#if DEBTCLOCK_HAS_WINDOW
#include "hosts/window/window_host.h"
#include "hosts/window/x11_saver_host.h"
#endif
#if DEBTCLOCK_HAS_WINDOWS
#include "hosts/windows/windows_host.h"
#endif

namespace dc {

namespace {

#if DEBTCLOCK_HAS_TERMINAL
std::unique_ptr<RunHost> openTerminal(const CommandLine& options, RunOptions run,
                                      std::string& error) {
  auto terminal = TerminalHost::open(std::move(run), options.terminalColours,
                                     options.terminalPicture, error);
  if (!terminal) {
    error = "cannot run in the terminal: " + error;
    return nullptr;
  }
  TerminalHost& parts = *terminal;
  return std::make_unique<RunHost>(std::move(terminal), parts, parts);
}
#endif

}  // namespace

bool runWithoutClock(const CommandLine& options) {
#if DEBTCLOCK_HAS_WINDOWS
  if (options.windowsSaver == WindowsSaver::Settings) {
    WindowsHost::showScreenSaverSettings(static_cast<uintptr_t>(options.saverWindowId.value_or(0)));
    return true;
  }
  return options.windowsSaver == WindowsSaver::FullScreen && WindowsHost::screenSaverRuns();
#else
  (void)options;
  return false;
#endif
}

std::unique_ptr<RunHost> openHost(const CommandLine& options, RunOptions run,
                                  Console& systemConsole, std::string& error) {
  if (options.headless) {
    auto headless = std::make_unique<HeadlessHost>(std::move(run), std::cout, std::cerr);
    HeadlessHost& parts = *headless;
    return std::make_unique<RunHost>(std::move(headless), parts, systemConsole, parts);
  }
#if !DEBTCLOCK_HAS_WINDOW
  if (options.xscreensaverHack) {
    error = "this build has no XScreenSaver hack";
    return nullptr;
  }
#endif
#if DEBTCLOCK_HAS_WINDOWS
  if (!options.terminal) {
    DesktopWindowOptions window{.run = run,
                                .scale = options.scale,
                                .fullscreen = options.fullscreen,
                                .screenSaver = options.screenSaver};
    if (options.windowsSaver == WindowsSaver::FullScreen) window.role = WindowRole::ScreenSaver;
    if (options.windowsSaver == WindowsSaver::Preview) {
      window.role = WindowRole::ScreenSaverPreview;
      window.previewParent = static_cast<uintptr_t>(options.saverWindowId.value_or(0));
    }
    auto host = WindowsHost::open(std::move(window), error);
    if (host) {
      WindowsHost& parts = *host;
      return std::make_unique<RunHost>(std::move(host), parts, systemConsole, parts);
    }
    error += "; run with --headless --script FILE to go without one";
    return nullptr;
  }
#endif
#if DEBTCLOCK_HAS_WINDOW
  if (options.xscreensaverHack) {
    auto saver = X11SaverHost::open({std::move(run), options.saverWindowId}, error);
    if (!saver) return nullptr;
    X11SaverHost& parts = *saver;
    return std::make_unique<RunHost>(std::move(saver), parts, systemConsole, parts);
  }
  if (!options.terminal) {
    auto window = WindowHost::open({.run = run,
                                    .scale = options.scale,
                                    .fullscreen = options.fullscreen,
                                    .screenSaver = options.screenSaver},
                                   error);
    if (window) {
      WindowHost& parts = *window;
      return std::make_unique<RunHost>(std::move(window), parts, systemConsole, parts);
    }
#if DEBTCLOCK_HAS_TERMINAL
    if (TerminalHost::available()) {
      // Over SSH or on a console the clock shows in the terminal instead.
      std::fprintf(stderr, "debtclock: %s; running in the terminal, as --terminal does\n",
                   error.c_str());
      return openTerminal(options, std::move(run), error);
    }
#endif
    error += "; run with --headless --script FILE to go without one";
    return nullptr;
  }
#endif
#if DEBTCLOCK_HAS_TERMINAL
  return openTerminal(options, std::move(run), error);
#else
  error = options.terminal ? "this build has no terminal host" : "this build has no window";
  error += "; run with --headless --script FILE";
  return nullptr;
#endif
}

}  // namespace dc
