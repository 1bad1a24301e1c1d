/*
 * Checks how a terminal's colours and character set are worked out from its environment and its
 * compiled terminfo entry. terminfoEntry builds such entries byte by byte, with put16 writing
 * their 16-bit fields, so each test decides exactly what an entry holds. One test hands the bytes
 * straight to parseTerminfo. Two others write them to files in a temporary folder, where
 * terminalKindFor and findTerminfo reach them through a lookup function used in place of getenv.
 * The last test covers the names of the colour option.
 */
#include "hosts/terminal/terminal_kind.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "support/temp_directory.h"

namespace dc {
namespace {

// Low byte first, the order of terminfo's fields; -1 comes out as ff ff, which marks a number as
// absent.
void put16(std::string& out, int value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>((value >> 8) & 0xff);
}

// A compiled terminfo entry with the given "colors" (none when negative) and,
// where `rgb`, ncurses' extended RGB flag set.
std::string terminfoEntry(int colours, bool wide, bool rgb) {
  const std::string names = "test|a terminal of the tests";
  // The colour count is number 13, counted from 0, so an entry that has it must carry 14 numbers;
  // the 13 before it are written as absent.
  const int numbers = colours < 0 ? 0 : 14;
  std::string out;
  // The magic number sets the width of the numbers: octal 01036 means 32 bits, 0432 means 16. The
  // loop below has to write them to match.
  put16(out, wide ? 01036 : 0432);
  // The size includes the NUL that ends the names: 28 + 1 = 29.
  put16(out, static_cast<int>(names.size()) + 1);
  put16(out, 1);  // one flag
  put16(out, numbers);
  put16(out, 0);  // no strings
  put16(out, 0);
  out += names + '\0';
  out += '\1';
  // Numbers start at an even offset. Here 12 + 29 + 1 = 42 bytes come first, so no padding is
  // added, but names of another length could need it.
  if (out.size() % 2 != 0) out += '\0';
  for (int i = 0; i < numbers; ++i) {
    const int value = i == 13 ? colours : -1;
    put16(out, value);
    // The upper half of a 32-bit number: 1 << 24 goes out as 0, then 256. An absent number needs
    // ffff here too, or it would read as 65535.
    if (wide) put16(out, value < 0 ? 0xffff : value >> 16);
  }
  if (!rgb) return out;
  if (out.size() % 2 != 0) out += '\0';
  // The extended part has its own header: counts of flags, numbers and strings, then the entries
  // and bytes of its string table.
  put16(out, 2);  // two flags: AX, RGB
  put16(out, 0);
  put16(out, 0);
  put16(out, 2);
  put16(out, 7);  // "AX\0RGB\0"
  // AX is off and RGB on, so a parser that took the first flag without matching names would miss
  // RGB.
  out += '\0';
  out += '\1';
  put16(out, 0);  // name offsets
  put16(out, 3);
  // The length is passed because the literal holds NULs and would otherwise end after "AX".
  out += std::string("AX\0RGB\0", 7);
  return out;
}

TEST(Terminfo, TheColoursAndTheDirectFlag) {
  struct Case {
    int colours;
    bool wide, rgb;
    int expectedColours;
    bool expectedDirect;
  };
  const Case cases[] = {
      {8, false, false, 8, false},           {256, false, false, 256, false},
      {256, false, true, 256, true},         {256, true, true, 256, true},
      {1 << 24, true, false, 1 << 24, true}, {-1, false, false, -1, false},
  };
  for (const Case& c : cases) {
    const auto parsed = parseTerminfo(terminfoEntry(c.colours, c.wide, c.rgb));
    ASSERT_TRUE(parsed) << c.colours;
    EXPECT_EQ(parsed->colours, c.expectedColours);
    EXPECT_EQ(parsed->direct, c.expectedDirect) << c.colours << " " << c.rgb;
  }
  EXPECT_FALSE(parseTerminfo(""));
  EXPECT_FALSE(parseTerminfo("not a terminfo entry"));
  // Cut short anywhere: nothing, or what it read, never past the end.
  const std::string whole = terminfoEntry(256, true, true);
  // The results are dropped: at each length from 0 to 120 of the 121 bytes, the call only has to
  // return.
  for (size_t n = 0; n < whole.size(); ++n) (void)parseTerminfo(whole.substr(0, n));
}

TEST(TerminalKind, FromTheLocaleTermColortermNoColorAndTerminfo) {
  test::TempDirectory dir;
  std::filesystem::create_directories(dir.path / "t");
  test::writeFile(dir.path / "t" / "t-mono", terminfoEntry(-1, false, false));
  test::writeFile(dir.path / "t" / "t-8", terminfoEntry(8, false, false));
  test::writeFile(dir.path / "t" / "t-256", terminfoEntry(256, false, false));
  test::writeFile(dir.path / "t" / "t-direct", terminfoEntry(256, true, true));
  // macOS keeps entries under the first letter's code in hexadecimal.
  std::filesystem::create_directories(dir.path / "74");
  test::writeFile(dir.path / "74" / "t-hex", terminfoEntry(256, false, false));
  const std::string terminfo = dir.path.string();
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    // Empty when no option is given, which leaves the colours to the environment.
    std::optional<ColourMode> override;
    TerminalKind expected;
  };
  // HOME points nowhere, so that a terminfo folder of the user running the tests cannot change the
  // outcome.
  const Env utf8 = {{"LANG", "en_GB.UTF-8"}, {"TERMINFO", terminfo}, {"HOME", "/nonexistent"}};
  // Adds or replaces variables but cannot remove one, so the case without any locale spells out
  // its whole environment.
  auto with = [&](Env extra) {
    Env env = utf8;
    for (auto& [k, v] : extra) env[k] = v;
    return env;
  };
  const Case cases[] = {
      {with({{"TERM", "t-8"}}), {}, {ColourMode::Standard, true}},
      {with({{"TERM", "t-256"}}), {}, {ColourMode::Palette256, true}},
      {with({{"TERM", "t-hex"}}), {}, {ColourMode::Palette256, true}},
      {with({{"TERM", "t-direct"}}), {}, {ColourMode::TrueColour, true}},
      {with({{"TERM", "t-8"}, {"COLORTERM", "truecolor"}}), {}, {ColourMode::TrueColour, true}},
      {with({{"TERM", "t-8"}, {"COLORTERM", "24bit"}}), {}, {ColourMode::TrueColour, true}},
      {with({{"TERM", "t-mono"}}), {}, {ColourMode::None, true}},
      {with({{"TERM", "dumb"}}), {}, {ColourMode::None, true}},
      {with({}), {}, {ColourMode::None, true}},
      {with({{"TERM", "t-256"}, {"NO_COLOR", "1"}}), {}, {ColourMode::None, true}},
      {with({{"TERM", "t-256"}, {"NO_COLOR", ""}}), {}, {ColourMode::Palette256, true}},
      // No entry: the name says what it can.
      {with({{"TERM", "nosuch-256color"}}), {}, {ColourMode::Palette256, true}},
      {with({{"TERM", "nosuch"}}), {}, {ColourMode::Standard, true}},
      {with({{"TERM", "../t/t-256"}}), {}, {ColourMode::Standard, true}},
      // The locale: the first of LC_ALL, LC_CTYPE, LANG that is set.
      {with({{"TERM", "t-8"}, {"LANG", "C"}}), {}, {ColourMode::Standard, false}},
      {with({{"TERM", "t-8"}, {"LC_ALL", "POSIX"}}), {}, {ColourMode::Standard, false}},
      {with({{"TERM", "t-8"}, {"LC_CTYPE", "de_DE.utf8"}, {"LANG", "C"}}),
       {},
       {ColourMode::Standard, true}},
      {{{"TERM", "t-8"}, {"TERMINFO", terminfo}}, {}, {ColourMode::Standard, false}},
      // The option is the last word on colours, not on characters.
      {with({{"TERM", "dumb"}}), ColourMode::TrueColour, {ColourMode::TrueColour, true}},
      {with({{"TERM", "t-direct"}, {"LANG", "C"}}), ColourMode::None, {ColourMode::None, false}},
  };
  for (const Case& c : cases) {
    const Env& env = c.env;
    const TerminalKind kind = terminalKindFor(
        [&](const char* name) {
          // The pointer stays good during the call because the case owns the map; nullptr means
          // unset, as with getenv.
          const auto it = env.find(name);
          return it == env.end() ? nullptr : it->second.c_str();
        },
        c.override);
    std::string described;
    for (const auto& [k, v] : env)
      if (k != "TERMINFO" && k != "HOME") described += k + "=" + v + " ";
    EXPECT_EQ(int(kind.colours), int(c.expected.colours)) << described;
    EXPECT_EQ(kind.unicode, c.expected.unicode) << described;
  }
}

// What stands where an entry should be and is none (a folder, a pipe, a
// device, a file far too big) is passed over at once, to the entry further
// on; nothing hangs, throws or reads without end.
TEST(TerminalKind, WhatIsNoEntryIsPassedOver) {
  test::TempDirectory dir;
  const std::filesystem::path odd = dir.path / "odd", good = dir.path / "good";
  std::filesystem::create_directories(odd / "x" / "x-folder");
  std::filesystem::create_directories(good / "x");
  // Opening a pipe to read normally blocks until a writer comes, and none ever does here.
  ASSERT_EQ(::mkfifo((odd / "x" / "x-pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", odd / "x" / "x-zero");
  std::filesystem::create_symlink("/dev/null", odd / "x" / "x-device");
  {
    // The file starts with a valid entry of 8 colours, so reading just its beginning would give 8,
    // not the expected 256.
    const std::string huge = terminfoEntry(8, false, false) + std::string(40000, '\0');
    test::writeFile(odd / "x" / "x-huge", huge);
  }
  // Grows the file to 2 GiB, the added part reading as zeros.
  std::filesystem::resize_file(odd / "x" / "x-huge", std::uintmax_t{1} << 31);
  for (const char* name : {"x-folder", "x-pipe", "x-zero", "x-device", "x-huge"})
    test::writeFile(good / "x" / name, terminfoEntry(256, false, false));
  const std::map<std::string, std::string> env = {
      {"TERMINFO", odd.string()}, {"TERMINFO_DIRS", good.string()}, {"HOME", "/nonexistent"}};
  for (const char* name : {"x-folder", "x-pipe", "x-zero", "x-device", "x-huge"}) {
    const auto entry = findTerminfo(name, [&](const char* key) {
      const auto it = env.find(key);
      return it == env.end() ? nullptr : it->second.c_str();
    });
    // Only the entries under TERMINFO_DIRS have 256 colours, which shows that the search went on
    // past TERMINFO.
    ASSERT_TRUE(entry) << name;
    EXPECT_EQ(entry->colours, 256) << name;
  }
}

TEST(TerminalKind, TheOptionsNames) {
  EXPECT_EQ(colourModeNamed("none"), ColourMode::None);
  EXPECT_EQ(colourModeNamed("16"), ColourMode::Standard);
  EXPECT_EQ(colourModeNamed("256"), ColourMode::Palette256);
  EXPECT_EQ(colourModeNamed("truecolor"), ColourMode::TrueColour);
  EXPECT_EQ(colourModeNamed("8"), std::nullopt);
}

}  // namespace
}  // namespace dc
