#include "command_line.h"

#include <gtest/gtest.h>

namespace dc {
namespace {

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
  const auto midnight = parseCommandLine({"--clock", "2027-01-03"}, error);
  ASSERT_TRUE(midnight) << error << ": a date alone is its midnight";
  EXPECT_EQ(midnight->clockStart->hundredths, 0);
  EXPECT_EQ(midnight->clockStart->date.day, 3);
  EXPECT_EQ(ok->scale, 3);
  EXPECT_EQ(ok->screenSaver, false);
  EXPECT_EQ(parseCommandLine({"--screensaver=allow"}, error)->screenSaver, true);
  EXPECT_EQ(parseCommandLine({}, error)->screenSaver, std::nullopt);
  EXPECT_FALSE(ok->terminal);
  auto inTerminal = parseCommandLine({"--terminal"}, error);
  ASSERT_TRUE(inTerminal) << error;
  EXPECT_TRUE(inTerminal->terminal);
  EXPECT_EQ(inTerminal->terminalPicture, std::nullopt);
  EXPECT_EQ(parseCommandLine({"--terminal-picture=kitty"}, error)->terminalPicture, "kitty");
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
       "bad --clock \"1993-02-29 12:00:00\": expected \"YYYY-MM-DD HH:MM:SS\" or a date alone"},
      {{"--clock", "1993-03-15 24:00:00"},
       "bad --clock \"1993-03-15 24:00:00\": expected \"YYYY-MM-DD HH:MM:SS\" or a date alone"},
      {{"--fullscreen=yes"}, "option --fullscreen takes no value"},
      {{"--data-dir", ""}, "option --data-dir needs a folder"},
      {{"--data-dir"}, "option --data-dir needs a value"},
      {{"--user-data=~"}, "option --user-data takes no value"},
      {{"--screensaver", "on"}, "bad --screensaver \"on\": expected allow or block"},
      {{"--screensaver", "on\r\n"}, "bad --screensaver \"on\\r\\n\": expected allow or block"},
      {{"--terminal-picture", "png"},
       "bad --terminal-picture \"png\": expected cells, sixel, kitty or auto"},
      {{"--terminal", "--headless", "--script", "a.txt"},
       "--headless and --terminal cannot be used together"},
      // Only the form shown: four-digit year, two-digit fields, nothing else.
      {{"--clock", "+993-03-15 12:00:00"},
       "bad --clock \"+993-03-15 12:00:00\": expected \"YYYY-MM-DD HH:MM:SS\" or a date alone"},
      {{"--clock", "1993-03-15 12:00: 5"},
       "bad --clock \"1993-03-15 12:00: 5\": expected \"YYYY-MM-DD HH:MM:SS\" or a date alone"},
      {{"--clock", "1993-03-15 12:-0:05"},
       "bad --clock \"1993-03-15 12:-0:05\": expected \"YYYY-MM-DD HH:MM:SS\" or a date alone"},
      {{"--clock", "2027-02-30"},
       "bad --clock \"2027-02-30\": expected \"YYYY-MM-DD HH:MM:SS\" or a date alone"},
      {{"--clock", "2027-01-03 "},
       "bad --clock \"2027-01-03 \": expected \"YYYY-MM-DD HH:MM:SS\" or a date alone"},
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
