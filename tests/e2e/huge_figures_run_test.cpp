#include <gtest/gtest.h>

#include <fstream>

#include "support/run_clock.h"

namespace dc::test {
namespace {

// Figures far beyond anything the screens were laid out for: the year marker
// would leave the 16-bit range and the times around the earth overflow 16
// bits. Those steps are skipped; the clock runs on and nothing is reported.
TEST(HugeFigures, OverflowingStepsAreSkippedAndTheClockRunsOn) {
  const auto dir = freshDirectory("huge");
  std::ofstream(dir / "KORVALDT.DAT", std::ios::binary) << "1E20,1E17,100\r\n";
  const ClockRun run =
      runHeadless(dir, "1 key t\n7 text\n7 key h\n7.5 key b\n8 text\n8 key enter\n9 text\n");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out.find("Overflow"), std::string::npos) << run.out;
  const auto house = run.screenAt("7");
  ASSERT_EQ(house.size(), 30u);
  EXPECT_EQ(house[23].substr(37), " 0 times around the earth.");
  const auto page = run.screenAt("8");
  ASSERT_EQ(page.size(), 30u);
  // The long homes figure pushes the page down a row.
  EXPECT_NE(page[20].find("miles, or 0  times around the earth."), std::string::npos) << page[20];
  const auto fresh = run.screenAt("9");
  ASSERT_EQ(fresh.size(), 30u);
  EXPECT_EQ(fresh[29], "Press [H]elp, [Q]uit, [T]oggle");
}

}  // namespace
}  // namespace dc::test
