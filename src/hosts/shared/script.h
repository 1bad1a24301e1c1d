#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dc {

class Screen;
class KeyboardBuffer;
class ScriptSource;

// One timed event of a script: `SECONDS ACTION [ARGUMENT]`.
struct ScriptEvent {
  enum class Action { Key, Type, Text, Screenshot, End };
  int64_t microseconds = 0;  // since the first clock reading
  Action action = Action::End;
  std::string argument;     // key text, typed text or file name
  std::string secondsText;  // the time as written, for the text dump header
  int line = 0;
};

// What playing a script reports to the program's end: an output it asked
// for that could not be written, a bad line met while it played.
struct ScriptOutcome {
  bool outputFailed = false;
  bool badLine = false;
};

// The events of a script, parsed line by line from their source as they are
// needed; see ScriptSource.
class ScriptReader {
 public:
  enum class Result { Event, NotYet, End, Bad };
  ScriptReader(std::unique_ptr<ScriptSource> source, std::string name);
  ~ScriptReader();

  // The next event; on Bad, `error` is "FILE:LINE: what is wrong". With
  // `wait`, waits for a line not yet come (see ScriptSource::nextLine).
  Result next(ScriptEvent& event, std::string& error, bool wait);
  // Back to the first event; false when the source cannot go back.
  bool rewind();
  // See ScriptSource::stopReadingWhen.
  void stopReadingWhen(std::function<bool()> stop);

 private:
  std::unique_ptr<ScriptSource> source_;
  std::string name_;
  std::string line_;
  int lineNumber_ = 0;
  int64_t previousMicroseconds_ = 0;
};

// A script to play; without a reader it has no events. Copies share the
// reader and the outcome.
struct Script {
  std::shared_ptr<ScriptReader> reader;
  // A pipe that another program writes as the clock runs: on a virtual
  // clock the clock waits for each line; in real time it runs on.
  bool waitForLines = false;
  std::shared_ptr<ScriptOutcome> outcome = std::make_shared<ScriptOutcome>();
};

// Parses a whole script; on a bad line returns nothing and sets `error` to
// "FILE:LINE: what is wrong".
std::optional<Script> parseScript(std::istream& in, const std::string& name, std::string& error);
// A regular file is checked whole first, then read again as it plays; a
// pipe (FIFO) is read as it plays, and the clock waits for its lines when
// `virtualClock`. A directory, a device or a file that cannot be read is
// refused with `error` set.
std::optional<Script> loadScript(const std::string& path, bool virtualClock, std::string& error);

// The key text a script key name stands for ("enter" is "\r", "up" is code 0
// and scan code 72, ...); nothing for an unknown name.
std::optional<std::string> keyTextForName(const std::string& name);

// Plays a script against a screen and a keyboard buffer: at each clock step
// the host reaches, the events whose time has come take effect in file order.
class ScriptPlayer {
 public:
  ScriptPlayer(Script script, std::ostream& textOut, std::ostream& errorOut);

  // Fires every event due at or before `stepMicroseconds`, the start of the
  // clock step just reached, in microseconds after the first reading.
  void reach(int64_t stepMicroseconds, const Screen& screen, KeyboardBuffer& keyboard);
  bool endReached() const { return ended_; }
  bool finished() const { return finished_; }
  // A bad line met, an output that could not be written.
  const ScriptOutcome& outcome() const { return *script_.outcome; }
  // An output asked for outside the script could not be written either.
  void noteOutputFailed() { script_.outcome->outputFailed = true; }
  // Asked while the script is read (see ScriptSource::stopReadingWhen):
  // true ends the reading for now.
  void stopReadingWhen(std::function<bool()> stop);
  // One more ring of the console's bell. Text dumps after the first one say
  // how many there have been, as "--- screen at SECONDS, beeps N".
  void countBeep() { ++beeps_; }

 private:
  void fire(const ScriptEvent& event, const Screen& screen, KeyboardBuffer& keyboard);

  Script script_;
  ScriptEvent next_;
  bool haveNext_ = false;
  bool finished_ = false;
  bool ended_ = false;
  int64_t beeps_ = 0;
  bool textLost_ = false;  // standard output failed; no further dumps
  std::ostream& textOut_;
  std::ostream& errorOut_;
};

}  // namespace dc
