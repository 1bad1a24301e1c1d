#include "hosts/script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <istream>
#include <ostream>

#include "hosts/png_file.h"
#include "platform/keyboard.h"
#include "platform/screen_text.h"

namespace dc {

namespace {

struct NamedKey {
  const char* name;
  std::string_view text;
};
constexpr std::string_view ext(const char (&codes)[3]) { return {codes, 2}; }
constexpr char up[] = {0, scan::Up, 0}, down[] = {0, scan::Down, 0}, left[] = {0, scan::Left, 0},
               right[] = {0, scan::Right, 0}, home[] = {0, scan::Home, 0},
               end[] = {0, scan::End, 0}, ins[] = {0, scan::Ins, 0}, del[] = {0, scan::Del, 0},
               pgup[] = {0, scan::PgUp, 0}, pgdn[] = {0, scan::PgDn, 0},
               ctrlLeft[] = {0, scan::CtrlLeft, 0}, ctrlRight[] = {0, scan::CtrlRight, 0},
               ctrlHome[] = {0, scan::CtrlHome, 0}, ctrlEnd[] = {0, scan::CtrlEnd, 0};
const NamedKey namedKeys[] = {
    {"space", " "},
    {"enter", "\r"},
    {"esc", "\x1b"},
    {"backspace", "\b"},
    {"tab", "\t"},
    {"up", ext(up)},
    {"down", ext(down)},
    {"left", ext(left)},
    {"right", ext(right)},
    {"home", ext(home)},
    {"end", ext(end)},
    {"ins", ext(ins)},
    {"del", ext(del)},
    {"pgup", ext(pgup)},
    {"pgdn", ext(pgdn)},
    {"ctrl+left", ext(ctrlLeft)},
    {"ctrl+right", ext(ctrlRight)},
    {"ctrl+home", ext(ctrlHome)},
    {"ctrl+end", ext(ctrlEnd)},
};

// Seconds as a decimal text, to whole microseconds; nothing when malformed.
std::optional<int64_t> parseSeconds(const std::string& text) {
  if (text.empty()) return std::nullopt;
  int64_t whole = 0, fraction = 0, scale = 1'000'000;
  size_t i = 0;
  bool digits = false;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    if (whole > 100'000'000'000) return std::nullopt;
    whole = whole * 10 + (text[i] - '0');
    digits = true;
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
      digits = true;
      if (scale > 1) {
        scale /= 10;
        fraction += (text[i] - '0') * scale;
      }
    }
  }
  if (!digits || i != text.size()) return std::nullopt;
  return whole * 1'000'000 + fraction;
}

}  // namespace

std::optional<std::string> keyTextForName(const std::string& name) {
  if (name.size() == 1 && name[0] > ' ' && name[0] <= '~') return name;
  for (const auto& key : namedKeys)
    if (name == key.name) return std::string(key.text);
  if (name.size() == 6 && name.compare(0, 5, "ctrl+") == 0 && name[5] >= 'a' && name[5] <= 'z')
    return std::string(1, static_cast<char>(name[5] - 'a' + 1));
  if (name.size() >= 2 && name[0] == 'f') {
    const std::string number = name.substr(1);
    if (number.find_first_not_of("0123456789") == std::string::npos && number.size() <= 2) {
      const int n = std::stoi(number);
      if (n >= 1 && n <= 10) return extendedKey(static_cast<char>(scan::F1 + n - 1));
      if (n == 11) return extendedKey(scan::F11);
      if (n == 12) return extendedKey(scan::F12);
    }
  }
  return std::nullopt;
}

std::optional<Script> parseScript(std::istream& in, const std::string& name, std::string& error) {
  Script script;
  std::string line;
  int lineNumber = 0;
  int64_t previousMicroseconds = 0;
  auto fail = [&](const std::string& what) {
    error = name + ":" + std::to_string(lineNumber) + ": " + what;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    // SECONDS, one or more blanks, ACTION, then the argument: the rest of
    // the line after one blank.
    const size_t secondsEnd = std::min(line.find_first_of(" \t", start), line.size());
    const std::string seconds = line.substr(start, secondsEnd - start);
    const size_t actionStart = std::min(line.find_first_not_of(" \t", secondsEnd), line.size());
    const size_t actionEnd = std::min(line.find_first_of(" \t", actionStart), line.size());
    const std::string action = line.substr(actionStart, actionEnd - actionStart);
    const std::string rest = actionEnd < line.size() ? line.substr(actionEnd + 1) : "";
    const size_t restEnd = rest.find_last_not_of(" \t");
    const std::string trimmed = restEnd == std::string::npos ? "" : rest.substr(0, restEnd + 1);
    const auto microseconds = parseSeconds(seconds);
    if (!microseconds) return fail("bad time \"" + seconds + "\"");
    if (*microseconds < previousMicroseconds)
      return fail("time " + seconds + " is before the line above");
    previousMicroseconds = *microseconds;
    ScriptEvent event;
    event.microseconds = *microseconds;
    event.secondsText = seconds;
    event.line = lineNumber;
    if (action == "key") {
      const auto key = keyTextForName(trimmed);
      if (!key) return fail("unknown key \"" + trimmed + "\"");
      event.action = ScriptEvent::Action::Key;
      event.argument = *key;
    } else if (action == "type") {
      if (rest.empty()) return fail("type needs a text");
      event.action = ScriptEvent::Action::Type;
      event.argument = rest;
    } else if (action == "text" || action == "end") {
      if (!trimmed.empty()) return fail(action + " takes no argument");
      event.action = action == "text" ? ScriptEvent::Action::Text : ScriptEvent::Action::End;
    } else if (action == "screenshot") {
      if (trimmed.empty()) return fail("screenshot needs a file name");
      event.action = ScriptEvent::Action::Screenshot;
      event.argument = trimmed;
    } else if (action.empty()) {
      return fail("missing action");
    } else {
      return fail("unknown action \"" + action + "\"");
    }
    script.events.push_back(std::move(event));
  }
  return script;
}

std::optional<Script> loadScript(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  return parseScript(in, path, error);
}

ScriptPlayer::ScriptPlayer(Script script, std::ostream& textOut, std::ostream& errorOut)
    : script_(std::move(script)), textOut_(textOut), errorOut_(errorOut) {}

void ScriptPlayer::reach(int64_t stepMicroseconds, const Screen& screen, KeyboardBuffer& keyboard) {
  while (!ended_ && next_ < script_.events.size() &&
         script_.events[next_].microseconds <= stepMicroseconds) {
    const ScriptEvent& event = script_.events[next_++];
    switch (event.action) {
      case ScriptEvent::Action::Key: keyboard.push(event.argument); break;
      case ScriptEvent::Action::Type:
        for (char ch : event.argument) keyboard.push(std::string_view(&ch, 1));
        break;
      case ScriptEvent::Action::Text: {
        textOut_ << "--- screen at " << event.secondsText;
        if (beeps_ > 0) textOut_ << ", beeps " << beeps_;
        textOut_ << '\n';
        for (const std::string& row : readScreenText(screen)) textOut_ << row << '\n';
        textOut_.flush();
        break;
      }
      case ScriptEvent::Action::Screenshot: {
        std::string error;
        if (!writeScreenPng(screen, event.argument, error))
          errorOut_ << "debtclock: screenshot at line " << event.line << ": " << error << '\n';
        break;
      }
      case ScriptEvent::Action::End: ended_ = true; break;
    }
  }
}

}  // namespace dc
