#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace dc {

class Screen;
class KeyboardBuffer;

// One timed event of a script: `SECONDS ACTION [ARGUMENT]`.
struct ScriptEvent {
  enum class Action { Key, Type, Text, Screenshot, End };
  int64_t microseconds = 0;  // since the first clock reading
  Action action = Action::End;
  std::string argument;     // key text, typed text or file name
  std::string secondsText;  // the time as written, for the text dump header
  int line = 0;
};

struct Script {
  std::vector<ScriptEvent> events;
};

// Parses a script; on a bad line returns nothing and sets `error` to
// "FILE:LINE: what is wrong".
std::optional<Script> parseScript(std::istream& in, const std::string& name, std::string& error);
std::optional<Script> loadScript(const std::string& path, std::string& error);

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
  bool finished() const { return next_ >= script_.events.size(); }
  // One more ring of the console's bell. Text dumps after the first one say
  // how many there have been, as "--- screen at SECONDS, beeps N".
  void countBeep() { ++beeps_; }

 private:
  Script script_;
  size_t next_ = 0;
  bool ended_ = false;
  int64_t beeps_ = 0;
  std::ostream& textOut_;
  std::ostream& errorOut_;
};

}  // namespace dc
