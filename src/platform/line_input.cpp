#include "platform/line_input.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/control_flow.h"
#include "platform/fatal_report.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/run_time_error.h"
#include "platform/text_output.h"

namespace dc {

namespace {

enum class Edit {
  Write,
  Enter,
  Backspace,
  Delete,
  Left,
  Right,
  Home,
  End,
  WordLeft,
  WordRight,
  DeleteToEnd,
  Erase,
  ToggleInsert,
  Tab,
  Nothing,
  Break,
  Beep,
};

struct KeyEdit {
  char code;
  Edit edit;
};

// Control characters with an edit of their own; every other one is written
// into the entry like a printable character.
constexpr KeyEdit controlKeys[] = {
    {'\r', Edit::Enter},      {'\b', Edit::Backspace},   {'\x1d', Edit::Left},
    {'\x1c', Edit::Right},    {'\x0b', Edit::Home},      {'\x0e', Edit::End},
    {'\x02', Edit::WordLeft}, {'\x06', Edit::WordRight}, {'\x05', Edit::DeleteToEnd},
    {'\x1b', Edit::Erase},    {'\x15', Edit::Erase},     {'\x12', Edit::ToggleInsert},
    {'\t', Edit::Tab},        {'\n', Edit::Nothing},     {'\x14', Edit::Nothing},
    {'\x03', Edit::Break},    {'\x1e', Edit::Beep},      {'\x1f', Edit::Beep},
    {'\x07', Edit::Beep},     {'\x0c', Edit::Beep},
};

// Keys without a character, by scan code; the rest do nothing.
constexpr KeyEdit extendedKeys[] = {
    {scan::Left, Edit::Left},           {scan::Right, Edit::Right},
    {scan::Home, Edit::Home},           {scan::End, Edit::End},
    {scan::Ins, Edit::ToggleInsert},    {scan::Del, Edit::Delete},
    {scan::CtrlLeft, Edit::WordLeft},   {scan::CtrlRight, Edit::WordRight},
    {scan::CtrlEnd, Edit::DeleteToEnd}, {scan::Up, Edit::Beep},
    {scan::Down, Edit::Beep},
};

// Alt with a letter: the scan codes of the three letter rows.
bool isAltLetter(unsigned char code) {
  return (code >= 16 && code <= 25) || (code >= 30 && code <= 38) || (code >= 44 && code <= 50);
}

Edit editFor(std::string_view key) {
  if (key.size() == 2 && key[0] == '\0') {
    for (const KeyEdit& k : extendedKeys)
      if (k.code == key[1]) return k.edit;
    return isAltLetter(static_cast<unsigned char>(key[1])) ? Edit::Beep : Edit::Nothing;
  }
  if (key.size() != 1) return Edit::Nothing;
  for (const KeyEdit& k : controlKeys)
    if (k.code == key[0]) return k.edit;
  return Edit::Write;
}

bool isWordChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The entry as it is shown: position p of the entry sits p cells after the
// cell where the entry began, running on over row ends; the text area
// scrolls when the entry grows past row 29.
class EntryEditor {
 public:
  EntryEditor(Screen& screen, Console& console)
      : screen_(screen),
        console_(console),
        startRow_(screen.cursorRow),
        startColumn_(screen.cursorColumn) {}

  // False once the key has ended the entry.
  bool apply(Machine& machine, std::string_view key);
  const std::string& entry() const { return entry_; }

 private:
  void write(char c);
  void show();
  bool moveToCell(size_t position);
  void placeCursor();

  Screen& screen_;
  Console& console_;
  int startRow_;
  int startColumn_;
  std::string entry_;
  size_t cursor_ = 0;
  bool insert_ = false;
  size_t shown_ = 0;
};

void EntryEditor::write(char c) {
  if (insert_ || cursor_ == entry_.size()) {
    if (entry_.size() >= maxEntryLength) {
      console_.bell();
      return;
    }
    entry_.insert(entry_.begin() + static_cast<std::ptrdiff_t>(cursor_), c);
  } else {
    entry_[cursor_] = c;
  }
  ++cursor_;
}

bool EntryEditor::apply(Machine& machine, std::string_view key) {
  const size_t length = entry_.size();
  switch (editFor(key)) {
    case Edit::Write: write(key[0]); break;
    case Edit::Enter: placeCursor(); return false;
    case Edit::Backspace:
      if (cursor_ > 0)
        entry_.erase(--cursor_, 1);
      else if (length > 0)
        entry_.erase(0, 1);
      break;
    case Edit::Delete:
      if (cursor_ < length) entry_.erase(cursor_, 1);
      break;
    case Edit::Left:
      if (cursor_ > 0) --cursor_;
      break;
    case Edit::Right:
      if (cursor_ < length)
        ++cursor_;
      else
        write(' ');
      break;
    case Edit::Home: cursor_ = 0; break;
    case Edit::End: cursor_ = length; break;
    case Edit::WordLeft:
      while (cursor_ > 0 && !isWordChar(entry_[cursor_ - 1])) --cursor_;
      while (cursor_ > 0 && isWordChar(entry_[cursor_ - 1])) --cursor_;
      break;
    case Edit::WordRight:
      while (cursor_ < length && isWordChar(entry_[cursor_])) ++cursor_;
      while (cursor_ < length && !isWordChar(entry_[cursor_])) ++cursor_;
      break;
    case Edit::DeleteToEnd: entry_.resize(cursor_); break;
    case Edit::Erase:
      entry_.clear();
      cursor_ = 0;
      break;
    case Edit::ToggleInsert: insert_ = !insert_; break;
    case Edit::Tab:
      do {
        const size_t before = cursor_;
        write(' ');
        if (cursor_ == before) break;  // the entry is full
      } while (cursor_ % 8 != 0);
      break;
    case Edit::Nothing: break;
    case Edit::Break: reportBreak(machine); throw EndProgram{};
    case Edit::Beep: console_.bell(); break;
  }
  show();
  return true;
}

// False when the cell lies below the screen (an entry begun on row 30, which
// never scrolls, cannot run on).
bool EntryEditor::moveToCell(size_t position) {
  const int index = startColumn_ - 1 + static_cast<int>(position);
  int row = startRow_ + index / textColumns;
  while (row > scrollRows && startRow_ <= scrollRows) {
    screen_.cursorRow = scrollRows;
    newLine(screen_);
    --startRow_;
    --row;
  }
  if (row > textRows) return false;
  screen_.cursorRow = static_cast<int16_t>(row);
  screen_.cursorColumn = static_cast<int16_t>(index % textColumns + 1);
  return true;
}

// After the last character of a row the cursor waits past column 80, as it
// does after printing there, rather than on the next row.
void EntryEditor::placeCursor() {
  const int index = startColumn_ - 1 + static_cast<int>(cursor_);
  if (cursor_ == entry_.size() && index > 0 && index % textColumns == 0) {
    screen_.cursorRow = static_cast<int16_t>(startRow_ + index / textColumns - 1);
    screen_.cursorColumn = textColumns + 1;
    return;
  }
  moveToCell(cursor_);
}

void EntryEditor::show() {
  const size_t cells = std::max(entry_.size(), shown_);
  for (size_t i = 0; i < cells; ++i)
    if (moveToCell(i)) putChar(screen_, i < entry_.size() ? entry_[i] : ' ');
  shown_ = entry_.size();
  placeCursor();
}

}  // namespace

std::string editLine(Machine& machine) {
  EntryEditor editor(machine.screen, machine.console);
  // Marks the keys as an entry's for as long as it reads them, however it ends.
  struct Reading {
    KeyboardBuffer& keyboard;
    explicit Reading(KeyboardBuffer& k) : keyboard(k) { keyboard.readingEntry = true; }
    ~Reading() { keyboard.readingEntry = false; }
  } reading(machine.keyboard);
  while (editor.apply(machine, waitForKey(machine))) {}
  return editor.entry();
}

std::vector<EntryValue> readEntry(Machine& machine, std::string_view prompt,
                                  std::span<const ValueType> types) {
  Screen& screen = machine.screen;
  const bool text = std::find(types.begin(), types.end(), ValueType::Text) != types.end();
  machine.host.accepting(text ? KeysAccepted::TextEntry : KeysAccepted::NumberEntry);
  for (;;) {
    for (char ch : prompt) putChar(screen, ch);
    putChar(screen, '?');
    putChar(screen, ' ');
    const std::string entry = editLine(machine);
    newLine(screen);
    EntryConversion result = convertEntry(entry, types);
    if (result.accepted) return std::move(result.values);
    newLine(screen);
    if (result.errorNumber != 0) {
      printText(screen, errorMessage(result.errorNumber), PrintEnd::EndLine);
    }
    printText(screen, "Redo from start", PrintEnd::EndLine);
  }
}

std::vector<EntryValue> readEntry(Machine& machine, std::string_view prompt,
                                  std::initializer_list<ValueType> types) {
  return readEntry(machine, prompt, std::span<const ValueType>(types.begin(), types.size()));
}

}  // namespace dc
