#include "platform/fatal_report.h"

#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/file_channels.h"
#include "platform/machine.h"
#include "platform/run_time_error.h"

namespace dc {

namespace {

constexpr const char* moduleName = "DEBTCLOK";
constexpr unsigned codeSegment = 0x1000;
// Keys struck in the moment of the error are dropped after this many clock
// steps (about a quarter of a second), not taken as the answer.
constexpr int pauseSteps = 5;

// The console's key wait while it lives, ended however the wait ends.
struct KeyWait {
  explicit KeyWait(Console& console) : console(console) { console.beginKeyWait(); }
  ~KeyWait() { console.endKeyWait(); }
  KeyWait(const KeyWait&) = delete;
  KeyWait& operator=(const KeyWait&) = delete;
  Console& console;
};

std::string hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value & 0xFFFFu);
  return text;
}

}  // namespace

void reportFatalError(Machine& machine, int errorNumber, int lineNumber, unsigned place) {
  std::string report = "\r\n";
  report += errorMessage(errorNumber);
  report += " in line " + std::to_string(lineNumber) + " of module " + moduleName + " at address " +
            hex4(codeSegment) + ":" + hex4(place) + "\r\n";
  machine.console.write(report);
  endAfterReport(machine);
}

void reportBreak(Machine& machine) {
  machine.keyboard.clear();
  machine.console.write("\r\n*Break*\r\n");
  endAfterReport(machine);
}

void endAfterReport(Machine& machine) {
  closeAllChannels(machine.channels);
  Console& console = machine.console;
  if (!console.isTerminal()) return;
  console.write("\r\nHit any key to return to system");
  Host& host = machine.host;
  host.present(machine.screen);
  for (int i = 0; i < pauseSteps && !host.endRequested(); ++i)
    host.idle(machine.screen, machine.keyboard);
  const KeyWait keys(console);
  host.pollInput(machine.keyboard);
  machine.keyboard.clear();
  console.discardKeys();
  // A closed window or a finished script ends the wait as a key would.
  while (!host.endRequested()) {
    host.pollInput(machine.keyboard);
    if (!machine.keyboard.empty()) break;
    if (console.takeKey()) break;
    host.idle(machine.screen, machine.keyboard);
  }
  machine.keyboard.clear();
  console.write("\r\n");
}

}  // namespace dc
