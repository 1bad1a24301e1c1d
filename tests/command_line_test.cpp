#include "command_line.h"

#include <gtest/gtest.h>

namespace dc {
namespace {

// The Linux build's help: its terminal and XScreenSaver options and its own
// folders (the Windows build's, with none of them, is held to its own under Wine).
TEST(CommandLine, HelpNamesTheOptionsAndFoldersOfLinux) {
  const std::string help = usageText;
  for (const char* line : {"\n  --terminal          run in the terminal instead of a window\n",
                           "\n  --terminal-colours none|16|256|truecolor\n",
                           "\n  --xscreensaver-hack --root|--window-id ID\n",
                           "$XDG_DATA_HOME/debtclock (~/.local/share/debtclock),\n",
                           "pictures folder (xdg-user-dir PICTURES).\n",
                           "\n  --xscreensaver-hack --root|--window-id ID\n"
                           "                      be XScreenSaver's hack (not --screensaver)"})
    EXPECT_NE(help.find(line), std::string::npos) << line;
  EXPECT_EQ(help.find("APPDATA"), std::string::npos);
  EXPECT_EQ(help.find("debtclock.scr"), std::string::npos);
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

  // XScreenSaver's hack takes its window as the daemon and its settings
  // give it: one dash or two, the number in hex or decimal.
  const auto preview = parseCommandLine({"--xscreensaver-hack", "-window-id", "0x1e00007"}, error);
  ASSERT_TRUE(preview) << error;
  EXPECT_TRUE(preview->xscreensaverHack);
  EXPECT_EQ(preview->saverWindowId, 0x1e00007u);
  EXPECT_EQ(parseCommandLine({"--xscreensaver-hack", "--window-id=31457287"}, error)->saverWindowId,
            0x1e00007u);
  const auto root = parseCommandLine({"--xscreensaver-hack", "-root"}, error);
  ASSERT_TRUE(root) << error;
  EXPECT_TRUE(root->saverRoot);
  EXPECT_EQ(root->saverWindowId, std::nullopt);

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
      {{"--window-id", "0x1e00007"}, "--root and --window-id go with --xscreensaver-hack"},
      {{"-root"}, "--root and --window-id go with --xscreensaver-hack"},
      {{"--xscreensaver-hack", "--window-id", "0x"},
       "bad --window-id \"0x\": expected a window's number"},
      {{"--xscreensaver-hack", "-window-id", "-5"},
       "bad --window-id \"-5\": expected a window's number"},
      {{"--xscreensaver-hack", "--terminal"},
       "--xscreensaver-hack cannot be used with --headless or --terminal"},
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
// What Windows gives debtclock.scr: the letter with a slash or a dash, in
// either case, and the window's number after a colon or as the next word.
TEST(CommandLine, ScreenSaverArguments) {
  struct Case {
    std::vector<std::string> args;
    WindowsSaver saver;
    std::optional<unsigned long> window;
  };
  const Case good[] = {
      {{}, WindowsSaver::Settings, std::nullopt},
      {{"/c"}, WindowsSaver::Settings, std::nullopt},
      {{"/c:4660"}, WindowsSaver::Settings, 4660},
      {{"/s"}, WindowsSaver::FullScreen, std::nullopt},
      {{"/S"}, WindowsSaver::FullScreen, std::nullopt},
      {{"-s"}, WindowsSaver::FullScreen, std::nullopt},
      {{"/p", "4660"}, WindowsSaver::Preview, 4660},
      {{"/P:4660"}, WindowsSaver::Preview, 4660},
  };
  std::string error;
  for (const Case& c : good) {
    const auto options = parseScreenSaverArguments(c.args, error);
    ASSERT_TRUE(options) << (c.args.empty() ? "none" : c.args[0]) << ": " << error;
    EXPECT_EQ(options->windowsSaver, c.saver);
    EXPECT_EQ(options->saverWindowId, c.window);
    EXPECT_EQ(options->dataFolder, DataFolder::User) << "the user's own figures";
    EXPECT_TRUE(options->isScreenSaver());
  }
  const std::vector<std::string> bad[] = {{"/p"},       {"/s", "4660"}, {"/x"}, {"/p", "window"},
                                          {"/p", "-1"}, {"s"},          {"/sx"}};
  for (const auto& args : bad) EXPECT_FALSE(parseScreenSaverArguments(args, error)) << args[0];
}

}  // namespace dc
