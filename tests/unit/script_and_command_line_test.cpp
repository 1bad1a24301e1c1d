#include <gtest/gtest.h>

#include <sstream>

#include "command_line.h"
#include "hosts/shared/script.h"
#include "platform/keyboard.h"

namespace dc {
namespace {

std::optional<Script> parse(const std::string& text, std::string& error) {
  std::istringstream in(text);
  return parseScript(in, "s.txt", error);
}

std::vector<ScriptEvent> eventsOf(const Script& script) {
  std::vector<ScriptEvent> events;
  ScriptEvent event;
  std::string error;
  while (script.reader->next(event, error, false) == ScriptReader::Result::Event)
    events.push_back(event);
  return events;
}

TEST(Script, EventsWithTheirArguments) {
  std::string error;
  const auto script = parse(
      "# comment\n\n0 key q\n0.5 type  a b\n1 key enter\n1 key ctrl+c\n2 key f11\n"
      "2 key ctrl+end\n3 screenshot out.png\n3 text\n4 end\n",
      error);
  ASSERT_TRUE(script) << error;
  const auto e = eventsOf(*script);
  ASSERT_EQ(e.size(), 9u);
  EXPECT_EQ(e[0].argument, "q");
  EXPECT_EQ(e[1].microseconds, 500'000);
  EXPECT_EQ(e[1].argument, " a b");  // blanks included
  EXPECT_EQ(e[2].argument, "\r");
  EXPECT_EQ(e[3].argument, "\x03");
  EXPECT_EQ(e[4].argument, extendedKey(scan::F11));
  EXPECT_EQ(e[5].argument, extendedKey(scan::CtrlEnd));
  EXPECT_EQ(e[6].argument, "out.png");
  EXPECT_EQ(e[8].action, ScriptEvent::Action::End);
}

TEST(Script, BadLinesNameTheLineAndTheFault) {
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"x key q\n", "s.txt:1: bad time \"x\""},
      {"1 key q\n0.5 key q\n", "s.txt:2: time 0.5 is before the line above"},
      {"1 key shift\n", "s.txt:1: unknown key \"shift\""},
      {"1 jump\n", "s.txt:1: unknown action \"jump\""},
      {"1\n", "s.txt:1: missing action"},
      {"1 screenshot\n", "s.txt:1: screenshot needs a file name"},
      {"1 text now\n", "s.txt:1: text takes no argument"},
      {"-1 end\n", "s.txt:1: bad time \"-1\""},
      // About three years at most.
      {"100000000.000001 end\n", "s.txt:1: bad time \"100000000.000001\""},
      {"1000000000009 end\n", "s.txt:1: bad time \"1000000000009\""},
      {"1 key \x1b[2J\n", "s.txt:1: unknown key \"\\x1b[2J\""},
      {"1 text\n2 type " + std::string(5000, 'a') + "\n",
       "s.txt:2: line longer than 4096 characters"},
      {"1 text\n" + std::string(5000, ' '), "s.txt:2: line longer than 4096 characters"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parse(c.text, error)) << c.text.substr(0, 40);
    EXPECT_EQ(error, c.error);
  }
}

TEST(Script, TheLatestTimeAndTheLongestLineAreTaken) {
  std::string error;
  auto script = parse("100000000 type " + std::string(4096 - 15, 'a') + "\n", error);
  ASSERT_TRUE(script) << error;
  const auto e = eventsOf(*script);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].microseconds, 100'000'000'000'000);
}

// The Linux build's help: its terminal options and its own folders (the
// Windows build's, with neither, is held to its own under Wine).
TEST(CommandLine, HelpNamesTheOptionsAndFoldersOfLinux) {
  const std::string help = usageText;
  for (const char* line :
       {"\n  --terminal          run in the terminal instead of a window\n",
        "\n  --terminal-colours none|16|256|truecolor\n",
        "$XDG_DATA_HOME/debtclock (~/.local/share/debtclock),\n",
        "pictures folder (xdg-user-dir PICTURES).\n"})
    EXPECT_NE(help.find(line), std::string::npos) << line;
  EXPECT_EQ(help.find("APPDATA"), std::string::npos);
}

TEST(CommandLine, OptionsAndTheirErrors) {
  std::string error;
  auto ok = parseCommandLine({"--headless", "--script", "a.txt", "--clock", "1993-03-15 12:00:00",
                              "--scale=3", "--fullscreen", "--screensaver", "block"},
                             error);
  ASSERT_TRUE(ok) << error;
  EXPECT_TRUE(ok->headless);
  EXPECT_EQ(*ok->scriptPath, "a.txt");
  EXPECT_EQ(ok->clockStart->hundredths, 4'320'000);
  EXPECT_EQ(ok->clockStart->date.day, 15);
  EXPECT_EQ(ok->scale, 3);
  EXPECT_EQ(ok->screenSaver, false);
  EXPECT_EQ(parseCommandLine({"--screensaver=allow"}, error)->screenSaver, true);
  EXPECT_EQ(parseCommandLine({}, error)->screenSaver, std::nullopt);
  EXPECT_FALSE(ok->terminal);
  auto inTerminal = parseCommandLine({"--terminal"}, error);
  ASSERT_TRUE(inTerminal) << error;
  EXPECT_TRUE(inTerminal->terminal);
  EXPECT_EQ(parseCommandLine({}, error)->dataFolder, DataFolder::Current);
  EXPECT_EQ(parseCommandLine({"--user-data"}, error)->dataFolder, DataFolder::User);
  auto inFolder = parseCommandLine({"--data-dir", "figures"}, error);
  ASSERT_TRUE(inFolder) << error;
  EXPECT_EQ(inFolder->dataFolder, DataFolder::Named);
  EXPECT_EQ(inFolder->dataDir, "figures");

  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case bad[] = {
      {{"--headless"}, "--headless needs --script FILE"},
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"--scale", "0"}, "bad --scale \"0\": expected a whole number from 1 to 16"},
      {{"--scale"}, "option --scale needs a value"},
      {{"--clock", "1993-02-29 12:00:00"},
       "bad --clock \"1993-02-29 12:00:00\": expected \"YYYY-MM-DD HH:MM:SS\""},
      {{"--clock", "1993-03-15 24:00:00"},
       "bad --clock \"1993-03-15 24:00:00\": expected \"YYYY-MM-DD HH:MM:SS\""},
      {{"--fullscreen=yes"}, "option --fullscreen takes no value"},
      {{"--data-dir", ""}, "option --data-dir needs a folder"},
      {{"--data-dir"}, "option --data-dir needs a value"},
      {{"--user-data=~"}, "option --user-data takes no value"},
      {{"--screensaver", "on"}, "bad --screensaver \"on\": expected allow or block"},
      {{"--screensaver", "on\r\n"}, "bad --screensaver \"on\\r\\n\": expected allow or block"},
      {{"--terminal", "--headless", "--script", "a.txt"},
       "--headless and --terminal cannot be used together"},
      // Only the form shown: four-digit year, two-digit fields, nothing else.
      {{"--clock", "+993-03-15 12:00:00"},
       "bad --clock \"+993-03-15 12:00:00\": expected \"YYYY-MM-DD HH:MM:SS\""},
      {{"--clock", "1993-03-15 12:00: 5"},
       "bad --clock \"1993-03-15 12:00: 5\": expected \"YYYY-MM-DD HH:MM:SS\""},
      {{"--clock", "1993-03-15 12:-0:05"},
       "bad --clock \"1993-03-15 12:-0:05\": expected \"YYYY-MM-DD HH:MM:SS\""},
      // A bad value is quoted with its control characters escaped, and cut.
      {{"--bogus\n\x1b[2J\t\"\\\x7f\xc3"},
       "unknown option \"--bogus\\n\\x1b[2J\\t\\\"\\\\\\x7f\\xc3\""},
      {{"--scale", std::string(100'000, '7')},
       "bad --scale \"" + std::string(60, '7') + "...\": expected a whole number from 1 to 16"},
  };
  for (const Case& c : bad) {
    EXPECT_FALSE(parseCommandLine(c.args, error)) << c.args[0];
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace dc
