#include "platform/line_input.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "platform/control_flow.h"
#include "platform/entry_conversion.h"
#include "platform/keyboard.h"
#include "platform/screen_text.h"
#include "platform/text_output.h"
#include "support/test_machine.h"

namespace dc::test {
namespace {

const std::string left = extendedKey(scan::Left), right = extendedKey(scan::Right),
                  home = extendedKey(scan::Home), end = extendedKey(scan::End),
                  ins = extendedKey(scan::Ins), del = extendedKey(scan::Del),
                  ctrlLeft = extendedKey(scan::CtrlLeft), ctrlRight = extendedKey(scan::CtrlRight),
                  ctrlEnd = extendedKey(scan::CtrlEnd), up = extendedKey(scan::Up),
                  down = extendedKey(scan::Down), f1 = extendedKey(scan::F1),
                  f12 = extendedKey(scan::F12), pgUp = extendedKey(scan::PgUp),
                  altA = extendedKey(30);

void push(Machine& machine, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    if (key.size() == 2 && key[0] == '\0') {
      machine.keyboard.push(key);
    } else {
      for (char c : key) machine.keyboard.push(std::string(1, c));
    }
  }
}

TEST(LineInput, EditingKeys) {
  const std::string full(maxEntryLength, 'x');
  struct Case {
    const char* what;
    std::vector<std::string> keys;  // Enter follows
    std::string entry;
  };
  const Case cases[] = {
      {"typing", {"abc"}, "abc"},
      {"overwrite is the start", {"abc", left, left, "X"}, "aXc"},
      {"Ins inserts", {"abc", home, ins, "X"}, "Xabc"},
      {"Ctrl+R inserts", {"abc", home, "\x12", "XY"}, "XYabc"},
      {"Ins twice overwrites", {"abc", home, ins, ins, "X"}, "Xbc"},
      {"Backspace", {"abc", "\b"}, "ab"},
      {"Backspace at the first position", {"abc", home, "\b"}, "bc"},
      {"Del", {"abc", home, del}, "bc"},
      {"Del at the end", {"abc", del}, "abc"},
      {"Left stops at the first position", {"abc", home, left, "X"}, "Xbc"},
      {"Ctrl+] is Left", {"ab", "\x1d", "X"}, "aX"},
      {"Right at the end adds a blank", {"ab", right, "c"}, "ab c"},
      {"Ctrl+\\ is Right", {"ab", "\x1c", "c"}, "ab c"},
      {"Home and End", {"abc", home, "X", end, "Y"}, "XbcY"},
      {"Ctrl+K and Ctrl+N", {"abc", "\x0b", "X", "\x0e", "Y"}, "XbcY"},
      {"Ctrl+Left", {"one two", ctrlLeft, "X"}, "one Xwo"},
      {"Ctrl+B over blanks and commas", {"one, two  ", "\x02", "\x02", "X"}, "Xne, two  "},
      {"Ctrl+Right", {"one two", home, ctrlRight, "X"}, "one Xwo"},
      {"Ctrl+F at the last word goes to the end",
       {"one two", home, "\x06", "\x06", "X"},
       "one twoX"},
      {"Ctrl+End deletes to the end", {"abcdef", home, right, right, ctrlEnd}, "ab"},
      {"Ctrl+E deletes to the end", {"abcdef", left, left, "\x05"}, "abcd"},
      {"Esc erases", {"abc", "\x1b", "d"}, "d"},
      {"Ctrl+U erases", {"abc", "\x15"}, ""},
      {"Tab to the next multiple of 8", {"ab", "\t", "c"}, "ab      c"},
      {"Tab from position 0", {"\t", "c"}, "        c"},
      {"Tab inserts when inserting", {"ab", home, ins, "\t"}, "        ab"},
      {"keys that do nothing", {"a", "\n", "\x14", f1, f12, pgUp, "b"}, "ab"},
      {"keys that only beep", {"a", up, down, "\x1e", "\x1f", "\x07", "\x0c", altA, "b"}, "ab"},
      {"other control characters are written", {"a", "\x01", "\x7f"}, "a\x01\x7f"},
      {"255 characters fit", {full}, full},
      {"a 256th is refused", {full, "y"}, full},
      {"inserting into a full entry is refused", {full, home, ins, "y"}, full},
      {"overwriting a full entry is not", {full, home, "y"}, "y" + full.substr(1)},
      {"Right and Tab at a full end", {full, right, "\t"}, full},
  };
  for (const Case& c : cases) {
    TestMachine tm;
    push(*tm.machine, c.keys);
    push(*tm.machine, {"\r"});
    EXPECT_EQ(editLine(*tm.machine), c.entry) << c.what;
    EXPECT_TRUE(tm.machine->keyboard.empty()) << c.what;
  }
}

TEST(LineInput, EchoFollowsTheEntry) {
  TestMachine tm;
  Screen& screen = tm.screen();
  setDisplayMode(screen);
  moveCursor(screen, 5, 1);
  push(*tm.machine, {"abcd", left, left, "\b", "X", end, "\r"});
  EXPECT_EQ(std::get<std::string>(readEntry(*tm.machine, "", {ValueType::Text}).at(0)), "aXd");
  EXPECT_TRUE(textAt(screen, 5, 1, "? aXd "));
  EXPECT_EQ(screen.cursorRow, 6);
  EXPECT_EQ(screen.cursorColumn, 1);

  // An entry that runs past row 29 scrolls the text area; row 30 stays.
  moveCursor(screen, 30, 1);
  printText(screen, "bottom row", PrintEnd::StayOnLine);
  moveCursor(screen, 29, 1);
  push(*tm.machine, {std::string(100, 'y')});
  tm.machine->keyboard.push("\r");
  readEntry(*tm.machine, "", {ValueType::Text});
  // Once for the entry's second row, once for the line end after it.
  EXPECT_TRUE(textAt(screen, 27, 1, "? " + std::string(78, 'y')));
  EXPECT_TRUE(textAt(screen, 28, 1, std::string(22, 'y') + " "));
  EXPECT_TRUE(textAt(screen, 30, 1, "bottom row"));
  EXPECT_EQ(screen.cursorRow, 29);
}

TEST(LineInput, RefusedEntriesAreAskedAgainOnTheRowsBelow) {
  struct Case {
    const char* what;
    int startRow;
    const char* prompt;
    ValueType type;
    std::vector<std::string> keys;
    EntryValue value;
    int firstRow;  // where the rows below begin, after any scrolling
    std::vector<std::string> rows;
    int endRow;  // the cursor's row afterwards, at column 1
  };
  const Case cases[] = {
      {"shape refused",
       5,
       "",
       ValueType::Double,
       {"12abc\r", "7\r"},
       7.0,
       5,
       {"? 12abc", "", "Redo from start", "? 7", ""},
       9},
      {"overflow",
       5,
       "",
       ValueType::Integer16,
       {"40000\r", "2.5\r"},
       int16_t{2},
       5,
       {"? 40000", "", "Overflow", "Redo from start", "? 2.5", ""},
       10},
      {"type mismatch",
       5,
       "",
       ValueType::Integer16,
       {"2.5%\r", "3.5\r"},
       int16_t{4},
       5,
       {"? 2.5%", "", "Type mismatch", "Redo from start", "? 3.5"},
       10},
      {"at the bottom the area scrolls",
       28,
       "",
       ValueType::Double,
       {"x\r", "5\r"},
       5.0,
       25,
       {"? x", "", "Redo from start", "? 5", ""},
       29},
      {"the save question",
       5,
       "Save new data to KORVALDT.DAT file ? [Y or N]",
       ValueType::Text,
       {"  y  \r"},
       std::string("y"),
       5,
       {"Save new data to KORVALDT.DAT file ? [Y or N]?   y", ""},
       6},
      {"Enter on the first row of a long entry",
       5,
       "",
       ValueType::Text,
       {std::string(100, 'z'), home, "\r"},
       std::string(100, 'z'),
       5,
       {"? " + std::string(78, 'z'), std::string(22, 'z')},
       6},
  };
  for (const Case& c : cases) {
    TestMachine tm;
    Screen& screen = tm.screen();
    setDisplayMode(screen);
    moveCursor(screen, c.startRow, 1);
    push(*tm.machine, c.keys);
    const auto values = readEntry(*tm.machine, c.prompt, {c.type});
    ASSERT_EQ(values.size(), 1u) << c.what;
    EXPECT_EQ(values[0], c.value) << c.what;
    const auto text = readScreenText(screen);
    for (size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_EQ(text[c.firstRow - 1 + i], c.rows[i]) << c.what << ", row " << c.firstRow + i;
    EXPECT_EQ(screen.cursorRow, c.endRow) << c.what;
    EXPECT_EQ(screen.cursorColumn, 1) << c.what;
  }
}

TEST(LineInput, EntryConversion) {
  struct Case {
    std::string entry;
    std::vector<ValueType> types;
    std::vector<EntryValue> values;  // empty when refused
    int error;                       // the refusal's error, 0 for "Redo from start" alone
  };
  using T = ValueType;
  const Case cases[] = {
      {"", {T::Double}, {0.0}, 0},
      {"", {T::Text}, {std::string()}, 0},
      {"4217332692117", {T::Double}, {4217332692117.0}, 0},
      {"4.217332692117E12", {T::Double}, {4217332692117.0}, 0},
      {"4.217332692117D+12", {T::Double}, {4217332692117.0}, 0},
      {"4 217 332 692 117", {T::Double}, {4217332692117.0}, 0},
      {" 112492218 ", {T::Single}, {112492216.0f}, 0},
      {"12abc", {T::Double}, {}, 0},
      {"1,2", {T::Double}, {}, 0},
      {"abc", {T::Double}, {}, 0},
      {"2.5", {T::Integer16}, {int16_t{2}}, 0},
      {"3.5", {T::Integer16}, {int16_t{4}}, 0},
      {"-32768", {T::Integer16}, {int16_t{-32768}}, 0},
      {"40000", {T::Integer16}, {}, 6},
      {"32767.5", {T::Integer16}, {}, 6},
      {"7%", {T::Integer16}, {int16_t{7}}, 0},
      {"2.5%", {T::Double}, {}, 13},
      {"40000%", {T::Double}, {}, 13},
      {"70000&", {T::Double}, {70000.0}, 0},
      {"3000000000&", {T::Double}, {}, 13},
      {"1!", {T::Single}, {1.0f}, 0},
      {"1#", {T::Double}, {1.0}, 0},
      {"1E39", {T::Single}, {}, 6},
      {"1E39", {T::Double}, {1e39}, 0},
      {"3.4E38", {T::Single}, {3.4e38f}, 0},
      {"1D309", {T::Double}, {}, 6},
      {"&H1F", {T::Integer16}, {int16_t{31}}, 0},
      {"&", {T::Double}, {}, 0},
      {"  y  ", {T::Text}, {std::string("y")}, 0},
      {"\",\"", {T::Text}, {std::string(",")}, 0},
      {"\"a,b", {T::Text}, {std::string("a,b")}, 0},
      {"\"a\"b", {T::Text}, {}, 0},
      {"1.5, x ,3", {T::Double, T::Text, T::Integer16}, {1.5, std::string("x"), int16_t{3}}, 0},
      {"1", {T::Double, T::Double}, {}, 0},
      {"1,", {T::Double}, {}, 0},
  };
  for (const Case& c : cases) {
    const EntryConversion result = convertEntry(c.entry, c.types);
    EXPECT_EQ(result.accepted, !c.values.empty()) << c.entry;
    EXPECT_EQ(result.values, c.values) << c.entry;
    EXPECT_EQ(result.errorNumber, c.error) << c.entry;
  }
}

TEST(LineInput, CtrlCEndsWithBreak) {
  TestMachine tm;
  setDisplayMode(tm.screen());
  push(*tm.machine, {"12", "\x03", "34\r"});
  testing::internal::CaptureStdout();
  EXPECT_THROW(readEntry(*tm.machine, "", {ValueType::Double}), EndProgram);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\r\n*Break*\r\n");
  EXPECT_TRUE(tm.machine->keyboard.empty());
}

}  // namespace
}  // namespace dc::test
