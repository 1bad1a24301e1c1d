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

int main(int argc, char** argv) {
  using namespace dc;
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
  std::unique_ptr<Host> host;
  if (options->headless) {
    host = std::make_unique<HeadlessHost>(std::move(script), options->clockStart, std::cout,
                                          std::cerr);
  } else {
    SdlHostOptions window{options->scale, options->fullscreen, options->clockStart,
                          std::move(script)};
    host = SdlHost::open(window, error);
    if (!host) {
      std::fprintf(stderr, "debtclock: %s; run with --headless --script FILE to go without one\n",
                   error.c_str());
      return 1;
    }
  }
  auto machine = std::make_unique<Machine>(*host);
  return startUp(*machine);
}
