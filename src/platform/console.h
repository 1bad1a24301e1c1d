#pragma once
#include <string_view>

namespace dc {

// The process's own console, apart from the window: where the report of an
// error no trap took goes, the bell, and a terminal's keys for the wait after
// that report. The hosts implement it; the machine calls it from its one
// thread only.
class Console {
 public:
  virtual ~Console() = default;

  // True when the console's output is a terminal someone reads, rather than
  // a file or pipe. Asked before the fatal report waits for a key, which it
  // does only on a terminal.
  virtual bool isTerminal() = 0;

  // Writes the text straight out, in order with everything else written to
  // the console's output, and flushed before it returns.
  virtual void write(std::string_view text) = 0;

  // Sounds the bell where someone may hear it: on the console's output when
  // that is a terminal, else on its error output when that is one; nothing
  // when neither is, so a log never fills with bells.
  virtual void bell() = 0;

  // From here until endKeyWait(), single keys typed on the console's input
  // terminal are taken unechoed, one at a time. Called once by the fatal
  // report before it waits; without a terminal on the input it does nothing
  // and takeKey() never has a key.
  virtual void beginKeyWait() = 0;

  // Between beginKeyWait() and endKeyWait(): drops whatever was typed so far.
  virtual void discardKeys() = 0;

  // Between beginKeyWait() and endKeyWait(): takes one key if one has been
  // typed, true then; never waits.
  virtual bool takeKey() = 0;

  // Gives the input terminal back the settings it had before beginKeyWait().
  // Called once after each beginKeyWait(), however the wait ended.
  virtual void endKeyWait() = 0;
};

}  // namespace dc
