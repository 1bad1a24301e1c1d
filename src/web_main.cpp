#include <memory>
#include <optional>
#include <string>

#include "app/start_up.h"
#include "command_line.h"
#include "hosts/web/browser_file_system.h"
#include "hosts/web/browser_host.h"
#include "platform/machine.h"
#include "platform/message_text.h"

// The clock in a web page. The page passes the clock= of its address, if
// any, as the one argument, and keeps the working folder, where the data
// file is, in IndexedDB.

namespace {

// Says what is wrong with the page's clock= and waits for ever.
[[noreturn]] void refuseClock(const std::string& text) {
  const auto host = std::make_unique<dc::BrowserHost>(std::nullopt);
  // Quoted, escaped and cut: the address is anyone's to write.
  host->write("debtclock: bad clock=" + dc::quoted(text) + " (use clock=YYYY-MM-DD+HH:MM:SS)\r\n");
  for (;;) host->waitForKeyOrClick();
}

// When the program ends the page says so, and a key or a click starts it
// again, as starting the program again would.
[[noreturn]] void runForEver(std::optional<dc::LocalTime> start) {
  dc::BrowserFileSystem files;
  bool first = true;  // the page read the folder as it loaded
  for (;;) {
    // Both on the heap: the stack is kept small.
    const auto host = std::make_unique<dc::BrowserHost>(start);
    // Another tab may have saved since this one last read the folder.
    if (!first) files.readBack();
    first = false;
    {
      auto machine = std::make_unique<dc::Machine>(*host, *host, files);
      dc::startUp(*machine);
    }
    host->write("\r\nThe debt clock has ended. Press a key or click to start it again.\r\n");
    host->waitForKeyOrClick();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) runForEver(std::nullopt);
  const auto start = dc::parseClockText(argv[1]);
  if (!start) refuseClock(argv[1]);
  runForEver(start);
}
