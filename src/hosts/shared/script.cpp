#include "hosts/shared/script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>

#include "hosts/shared/png_file.h"
#include "hosts/shared/script_source.h"
#include "hosts/system/output_file.h"
#include "hosts/system/script_file.h"
#include "platform/keyboard.h"
#include "platform/message_text.h"
#include "platform/pc_keys.h"
#include "platform/screen_text.h"

namespace dc {

namespace {

// Three years: far beyond any run, and well inside the clock's range.
constexpr int64_t maxSeconds = 100'000'000;

// Seconds as a decimal text, to whole microseconds, at most maxSeconds;
// nothing when malformed or later.
std::optional<int64_t> parseSeconds(const std::string& text) {
  if (text.empty()) return std::nullopt;
  int64_t whole = 0, fraction = 0, scale = 1'000'000;
  size_t i = 0;
  bool digits = false;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    whole = whole * 10 + (text[i] - '0');
    if (whole > maxSeconds) return std::nullopt;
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
  const int64_t microseconds = whole * 1'000'000 + fraction;
  if (microseconds > maxSeconds * 1'000'000) return std::nullopt;
  return microseconds;
}

}  // namespace

std::optional<std::string> keyTextForName(const std::string& name) {
  if (name.size() == 1 && name[0] > ' ' && name[0] <= '~') return name;
  if (const auto key = pcKeyNamed(name)) return pcKeyText(*key);
  // Ctrl with a letter, and with the keys that have a code of their own for it.
  constexpr std::string_view ctrl = "ctrl+";
  if (name.size() > ctrl.size() && name.compare(0, ctrl.size(), ctrl) == 0) {
    const std::string rest = name.substr(ctrl.size());
    if (rest.size() == 1 && rest[0] >= 'a' && rest[0] <= 'z') return ctrlLetterText(rest[0]);
    const auto key = pcKeyNamed(rest);
    if (key && hasCtrlCode(*key)) return pcKeyText(*key, true);
    return std::nullopt;
  }
  // Function keys also with a leading zero: "f01".
  if (name.size() == 3 && name[0] == 'f' && name[1] == '0' && name[2] >= '1' && name[2] <= '9')
    return pcKeyText(functionKey(name[2] - '0'));
  return std::nullopt;
}

ScriptReader::ScriptReader(std::unique_ptr<ScriptSource> source, std::string name)
    : source_(std::move(source)), name_(std::move(name)) {}

ScriptReader::~ScriptReader() = default;

bool ScriptReader::rewind() {
  if (!source_->rewind()) return false;
  lineNumber_ = 0;
  previousMicroseconds_ = 0;
  return true;
}

void ScriptReader::stopReadingWhen(std::function<bool()> stop) {
  source_->stopReadingWhen(std::move(stop));
}

ScriptReader::Result ScriptReader::next(ScriptEvent& event, std::string& error, bool wait) {
  std::string& line = line_;
  auto fail = [&](const std::string& what) {
    error = printable(name_) + ":" + std::to_string(lineNumber_) + ": " + what;
    return Result::Bad;
  };
  for (;;) {
    switch (source_->nextLine(line, wait)) {
      case ScriptSource::Result::Line: break;
      case ScriptSource::Result::NotYet: return Result::NotYet;
      case ScriptSource::Result::End: return Result::End;
      case ScriptSource::Result::TooLong:
        ++lineNumber_;
        return fail("line longer than " + std::to_string(maxScriptLineLength) + " characters");
      case ScriptSource::Result::Failed:
        ++lineNumber_;
        return fail(std::string("cannot be read: ") + std::strerror(source_->error()));
    }
    ++lineNumber_;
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
    if (!microseconds) return fail("bad time " + quoted(seconds));
    if (*microseconds < previousMicroseconds_)
      return fail("time " + printable(seconds) + " is before the line above");
    previousMicroseconds_ = *microseconds;
    event = ScriptEvent{};
    event.microseconds = *microseconds;
    event.secondsText = seconds;
    event.line = lineNumber_;
    if (action == "key") {
      const auto key = keyTextForName(trimmed);
      if (!key) return fail("unknown key " + quoted(trimmed));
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
      if (isOtherThanRegularFile(trimmed)) return fail(quoted(trimmed) + " is not a regular file");
      event.action = ScriptEvent::Action::Screenshot;
      event.argument = trimmed;
    } else if (action.empty()) {
      return fail("missing action");
    } else {
      return fail("unknown action " + quoted(action));
    }
    return Result::Event;
  }
}

namespace {

// Reads the whole script once, so that a bad line is refused before the
// run begins, then goes back to its start for the run.
std::optional<Script> checkedScript(std::unique_ptr<ScriptSource> source, const std::string& name,
                                    std::string& error) {
  Script script;
  script.reader = std::make_shared<ScriptReader>(std::move(source), name);
  ScriptEvent event;
  for (;;) {
    const ScriptReader::Result result = script.reader->next(event, error, true);
    if (result == ScriptReader::Result::Bad) return std::nullopt;
    if (result != ScriptReader::Result::Event) break;
  }
  if (!script.reader->rewind()) {
    error = printable(name) + ": cannot be read again";
    return std::nullopt;
  }
  return script;
}

}  // namespace

std::optional<Script> parseScript(std::istream& in, const std::string& name, std::string& error) {
  std::ostringstream text;
  text << in.rdbuf();
  return checkedScript(std::make_unique<ScriptSource>(text.str()), name, error);
}

std::optional<Script> loadScript(const std::string& path, bool virtualClock, std::string& error) {
  bool pipe = false;
  std::string why;
  const int fd = openScriptFile(path, pipe, why);
  if (fd < 0) {
    error = printable(path) + ": " + why;
    return std::nullopt;
  }
  auto source = std::make_unique<ScriptSource>(fd);
  if (!pipe) return checkedScript(std::move(source), path, error);
  // Read as it plays, so that the clock can be driven live.
  Script script;
  script.reader = std::make_shared<ScriptReader>(std::move(source), path);
  script.waitForLines = virtualClock;
  return script;
}

ScriptPlayer::ScriptPlayer(Script script, std::ostream& textOut, std::ostream& errorOut)
    : script_(std::move(script)),
      finished_(!script_.reader),
      textOut_(textOut),
      errorOut_(errorOut) {}

void ScriptPlayer::stopReadingWhen(std::function<bool()> stop) {
  if (script_.reader) script_.reader->stopReadingWhen(std::move(stop));
}

void ScriptPlayer::reach(int64_t stepMicroseconds, const Screen& screen, KeyboardBuffer& keyboard) {
  while (!ended_ && !finished_) {
    if (!haveNext_) {
      std::string error;
      switch (script_.reader->next(next_, error, script_.waitForLines)) {
        case ScriptReader::Result::Event: haveNext_ = true; break;
        case ScriptReader::Result::NotYet: return;
        case ScriptReader::Result::End: finished_ = true; return;
        case ScriptReader::Result::Bad:
          errorOut_ << "debtclock: " << error << '\n';
          script_.outcome->badLine = true;
          ended_ = true;
          return;
      }
    }
    if (next_.microseconds > stepMicroseconds) return;
    haveNext_ = false;
    fire(next_, screen, keyboard);
  }
}

void ScriptPlayer::fire(const ScriptEvent& event, const Screen& screen, KeyboardBuffer& keyboard) {
  switch (event.action) {
    case ScriptEvent::Action::Key: keyboard.push(event.argument); break;
    case ScriptEvent::Action::Type:
      for (char ch : event.argument) keyboard.push(std::string_view(&ch, 1));
      break;
    case ScriptEvent::Action::Text: {
      if (textLost_) break;
      textOut_ << "--- screen at " << event.secondsText;
      if (beeps_ > 0) textOut_ << ", beeps " << beeps_;
      textOut_ << '\n';
      for (const std::string& row : readScreenText(screen)) textOut_ << row << '\n';
      errno = 0;
      textOut_.flush();
      if (textOut_) break;
      // What follows would be lost the same way: said once.
      const int reason = errno;
      textLost_ = true;
      script_.outcome->outputFailed = true;
      errorOut_ << "debtclock: text at line " << event.line << ": standard output cannot be written"
                << (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string())
                << '\n';
      break;
    }
    case ScriptEvent::Action::Screenshot: {
      std::string error;
      if (!writeScreenPng(screen, event.argument, error)) {
        script_.outcome->outputFailed = true;
        errorOut_ << "debtclock: screenshot at line " << event.line << ": " << error << '\n';
      }
      break;
    }
    case ScriptEvent::Action::End: ended_ = true; break;
  }
}

}  // namespace dc
