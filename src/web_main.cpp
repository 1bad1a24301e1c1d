#include <memory>
#include <optional>
#include <string>

#include "app/start_up.h"
#include "command_line.h"
#include "platform/message_text.h"
#include "hosts/web/browser_file_system.h"
#include "hosts/web/browser_host.h"
#include "platform/machine.h"

// The clock in a web page. The page passes the clock= of its address, if
// any, as the one argument, and keeps the working folder, where the data
// file is, in IndexedDB.
// When the program ends the page says so, and a key or a click starts it
// again, as starting the program again would.
int main(int argc, char** argv) {
  using namespace dc;
  std::optional<LocalTime> start;
  if (argc > 1) {
    start = parseClockText(argv[1]);
    if (!start) {
      const auto host = std::make_unique<BrowserHost>(std::nullopt);
      // Quoted, escaped and cut: the address is anyone's to write.
      host->write("debtclock: bad clock=" + quoted(argv[1]) +
                  " (use clock=YYYY-MM-DD+HH:MM:SS)\r\n");
      for (;;) host->waitForKeyOrClick();
    }
  }
  BrowserFileSystem files;
  for (;;) {
    // Both on the heap: the stack is kept small.
    const auto host = std::make_unique<BrowserHost>(start);
    {
      auto machine = std::make_unique<Machine>(*host, *host, files);
      startUp(*machine);
    }
    host->write("\r\nThe debt clock has ended. Press a key or click to start it again.\r\n");
    host->waitForKeyOrClick();
  }
}
