#include "hosts/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace dc {
namespace {

using Keys = std::vector<std::string>;

std::string code(char scanCode) { return extendedKey(scanCode); }
std::string function(int n) {
  return code(n <= 10 ? static_cast<char>(scan::F1 + n - 1) : n == 11 ? scan::F11 : scan::F12);
}

// The keys of bytes that arrive together, and of a pause after them.
Keys decode(const std::string& bytes) {
  TerminalKeyDecoder decoder;
  Keys keys;
  decoder.feed(bytes, keys);
  decoder.timeOut(keys);
  return keys;
}

TEST(TerminalKeys, SequencesOfXtermRxvtScreenTmuxAndTheLinuxConsole) {
  struct Case {
    std::string bytes;
    Keys keys;
  };
  const Case cases[] = {
      // Characters and control keys.
      {"a", {"a"}},
      {"Q", {"Q"}},
      {"7", {"7"}},
      {" ", {" "}},
      {"~", {"~"}},
      {"\r", {"\r"}},
      {"\x7f", {"\b"}},
      {"\x08", {"\b"}},
      {"\t", {"\t"}},
      {"\x1b", {"\x1b"}},
      {"\x01", {"\x01"}},
      {"\x03", {"\x03"}},
      {"\x1a", {"\x1a"}},
      // Arrows: normal and application cursor mode.
      {"\x1b[A", {code(scan::Up)}},
      {"\x1b[B", {code(scan::Down)}},
      {"\x1b[C", {code(scan::Right)}},
      {"\x1b[D", {code(scan::Left)}},
      {"\x1bOA", {code(scan::Up)}},
      {"\x1bOD", {code(scan::Left)}},
      // Home and End: xterm, application mode, vt220 (screen, tmux, the
      // Linux console) and rxvt.
      {"\x1b[H", {code(scan::Home)}},
      {"\x1b[F", {code(scan::End)}},
      {"\x1bOH", {code(scan::Home)}},
      {"\x1bOF", {code(scan::End)}},
      {"\x1b[1~", {code(scan::Home)}},
      {"\x1b[4~", {code(scan::End)}},
      {"\x1b[7~", {code(scan::Home)}},
      {"\x1b[8~", {code(scan::End)}},
      // The editing keys.
      {"\x1b[2~", {code(scan::Ins)}},
      {"\x1b[3~", {code(scan::Del)}},
      {"\x1b[5~", {code(scan::PgUp)}},
      {"\x1b[6~", {code(scan::PgDn)}},
      // Function keys: xterm, rxvt and the Linux console.
      {"\x1bOP", {function(1)}},
      {"\x1bOQ", {function(2)}},
      {"\x1bOR", {function(3)}},
      {"\x1bOS", {function(4)}},
      {"\x1b[11~", {function(1)}},
      {"\x1b[14~", {function(4)}},
      {"\x1b[[A", {function(1)}},
      {"\x1b[[E", {function(5)}},
      {"\x1b[15~", {function(5)}},
      {"\x1b[17~", {function(6)}},
      {"\x1b[18~", {function(7)}},
      {"\x1b[19~", {function(8)}},
      {"\x1b[20~", {function(9)}},
      {"\x1b[21~", {function(10)}},
      {"\x1b[23~", {function(11)}},
      {"\x1b[24~", {function(12)}},
      // Ctrl where the PC has codes for it, and other modifiers dropped.
      {"\x1b[1;5D", {code(scan::CtrlLeft)}},
      {"\x1b[1;5C", {code(scan::CtrlRight)}},
      {"\x1b[1;5H", {code(scan::CtrlHome)}},
      {"\x1b[1;5F", {code(scan::CtrlEnd)}},
      {"\x1bOd", {code(scan::CtrlLeft)}},
      {"\x1bOc", {code(scan::CtrlRight)}},
      {"\x1b[7^", {code(scan::CtrlHome)}},
      {"\x1b[8^", {code(scan::CtrlEnd)}},
      {"\x1b[1;5A", {code(scan::Up)}},
      {"\x1b[1;2D", {code(scan::Left)}},
      {"\x1b[3;5~", {code(scan::Del)}},
      {"\x1b[1;2P", {function(1)}},
      {"\x1b[15;5~", {function(5)}},
      // The keypad in application mode.
      {"\x1bOM", {"\r"}},
      {"\x1bOp", {"0"}},
      // Alt with a key gives the key.
      {"\x1bx", {"x"}},
      // What is no key of the keyboard buffer: focus reports, pasting
      // marks, unknown numbers, characters outside the font.
      {"\x1b[I", {}},
      {"\x1b[200~", {}},
      {"\x1b[99~", {}},
      {"\x1b[1;5Z", {}},
      {"\xc3\xa9", {}},
      {"\xe2\x82\xac", {}},
      {"\x00", {}},
      {"\x1c", {}},
      // Several keys in one read.
      {"ab\x1b[Ac", {"a", "b", code(scan::Up), "c"}},
      {"\x1b\x1b[B", {"\x1b", code(scan::Down)}},
      {"\x1b\x1b", {"\x1b", "\x1b"}},
      {"\x1b[\r", {"\x1b", "[", "\r"}},
      {"\xc3\xa9z", {"z"}},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (unsigned char b : c.bytes)
      shown += b < 32 || b > 126 ? "\\x" + std::to_string(b) : std::string(1, static_cast<char>(b));
    EXPECT_EQ(decode(c.bytes), c.keys) << shown;
  }
}

TEST(TerminalKeys, ASequenceSplitAcrossReadsWaitsForItsEnd) {
  TerminalKeyDecoder decoder;
  Keys keys;
  decoder.feed("x\x1b", keys);
  EXPECT_EQ(keys, Keys{"x"});
  EXPECT_TRUE(decoder.waiting());
  decoder.feed("[1;", keys);
  EXPECT_TRUE(decoder.waiting());
  decoder.feed("5C", keys);
  EXPECT_FALSE(decoder.waiting());
  EXPECT_EQ(keys, (Keys{"x", code(scan::CtrlRight)}));
  decoder.feed("\xe2\x82", keys);
  EXPECT_TRUE(decoder.waiting());
  decoder.feed("\xac!", keys);
  EXPECT_EQ(keys, (Keys{"x", code(scan::CtrlRight), "!"}));
}

TEST(TerminalKeys, ALoneEscIsAKeyOnlyWhenNothingFollowsInTime) {
  TerminalKeyDecoder decoder;
  Keys keys;
  decoder.feed("\x1b", keys);
  EXPECT_TRUE(keys.empty());
  decoder.timeOut(keys);
  EXPECT_EQ(keys, Keys{"\x1b"});
  EXPECT_FALSE(decoder.waiting());
  decoder.feed("[A", keys);  // after the pause, plain characters
  EXPECT_EQ(keys, (Keys{"\x1b", "[", "A"}));
}

TEST(TerminalKeys, AnEndlessSequenceIsDroppedAndWhatFollowsRead) {
  TerminalKeyDecoder decoder;
  Keys keys;
  decoder.feed("\x1b[" + std::string(100, '1'), keys);
  EXPECT_FALSE(decoder.waiting());
  decoder.feed("~q", keys);
  decoder.timeOut(keys);
  EXPECT_EQ(keys, (Keys{"~", "q"}));
}

}  // namespace
}  // namespace dc
