#include <gtest/gtest.h>

#include <fstream>

#include "support/png_read.h"
#include "support/run_clock.h"

namespace dc::test {
namespace {

TEST(MainScreenRun, MainScreenTicksAndQuitEndsWithStatusZero) {
  const auto dir = freshDirectory("main");
  const ClockRun run = runHeadless(dir,
                                   "0.5 text\n"
                                   "0.5 screenshot shot.png\n"
                                   "1 key q\n"
                                   "5 text\n");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  const auto rows = run.screenAt("0.5");
  ASSERT_EQ(rows.size(), 30u) << run.out;
  EXPECT_EQ(rows[0], "                         U.S. NATIONAL DEBT - 1993");
  EXPECT_EQ(rows[5], "      $4,438,983,385,472.21");
  EXPECT_EQ(rows[11], "           $39,460.36");
  EXPECT_EQ(rows[24].substr(37), "Debt Burden per Capita = $17,848.04");
  EXPECT_EQ(rows[29], "Press [H]elp, [Q]uit, [T]oggle");
  // q ended the run before the text at 5 s.
  EXPECT_TRUE(run.screenAt("5").empty());

  const auto image = readIndexedPng((dir / "shot.png").string());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 640);
  EXPECT_EQ(image->height, 480);
  EXPECT_EQ(image->palette.at(9), 0x5555FFu);
  EXPECT_EQ(image->at(24, 60), 9);
  EXPECT_EQ(image->at(250, 55), 3);
  EXPECT_EQ(image->at(300, 100), 8);
}

// A surplus makes the debt fall: about 1.1 million dollars a tick, from 20
// million above ten trillion, with 100 million taxpayers, so both running
// figures shrink by their overflow mark and a digit about two seconds in.
// What the longer figures showed beyond the shorter ones' end is blanked.
TEST(MainScreenRun, AShorterRunningFigureLeavesNoStaleCharacters) {
  const auto dir = freshDirectory("falling");
  std::ofstream(dir / "KORVALDT.DAT", std::ios::binary)
      << "-315360000000000,154720020000000,100000000\r\n";
  const ClockRun run = runHeadless(dir, "1 text\n3 text\n3 key q\n");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  const auto before = run.screenAt("1");
  const auto after = run.screenAt("3");
  ASSERT_EQ(before.size(), 30u) << run.out;
  ASSERT_EQ(after.size(), 30u) << run.out;
  EXPECT_EQ(before[5].substr(0, 10), "      $%10") << before[5];
  EXPECT_EQ(before[5].size(), 6u + 23u) << before[5];
  EXPECT_EQ(before[11].substr(0, 16), "           $%100") << before[11];
  EXPECT_EQ(after[5].substr(0, 15), "      $9,999,99") << after[5];
  EXPECT_EQ(after[5].size(), 6u + 21u) << after[5];
  EXPECT_EQ(after[11].substr(0, 17), "           $99,99") << after[11];
  EXPECT_EQ(after[11].size(), 11u + 10u) << after[11];
}

TEST(MainScreenRun, UsageErrorsExitWithStatusTwo) {
  const auto dir = freshDirectory("usage");
  struct Case {
    std::vector<std::string> args;
    std::string script;
    std::string message;
  };
  const Case cases[] = {
      {{"--headless"}, "", "--headless needs --script FILE"},
      {{"--headless", "--script", "missing.txt"}, "", "missing.txt: cannot be read"},
      {{"--headless"}, "1 key q\n0 key q\n", "script.txt:2: time 0 is before the line above"},
      {{"--scale", "x"}, "", "bad --scale"},
  };
  for (const Case& c : cases) {
    const ClockRun run = runClock(dir, c.args, c.script);
    EXPECT_EQ(run.exitStatus, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

}  // namespace
}  // namespace dc::test
