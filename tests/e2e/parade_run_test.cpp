#include <gtest/gtest.h>

#include <string>

#include "support/png_read.h"
#include "support/run_clock.h"

namespace dc::test {
namespace {

TEST(ParadeScreenRun, AFullParadeCyclePrintsItsStatistics) {
  // With the built-in figures a car comes every ninth tick and a tick every
  // second clock step from step 1, so the twentieth car comes on tick 180 at
  // step 359: floor(359 * 65536 / 1193180 * 100) = 1971 hundredths after the
  // entry. 19.71 s: 19 whole seconds, 72,000 / 19.71 = 3,652.96 cars an hour.
  // The next cycle's first car is due at step 377 (20.7 s).
  const auto dir = freshDirectory("parade");
  const ClockRun run = runHeadless(dir,
                                   "19.65 text\n"
                                   "19.8 text\n"
                                   "19.8 screenshot shot.png\n"
                                   "20 key q\n");
  EXPECT_EQ(run.exitStatus, 0) << run.err;

  const auto before = run.screenAt("19.65");
  ASSERT_EQ(before.size(), 30u) << run.out;
  EXPECT_EQ(before[20], "");
  EXPECT_EQ(before[21], "");
  const auto rows = run.screenAt("19.8");
  ASSERT_EQ(rows.size(), 30u) << run.out;
  EXPECT_EQ(rows[20], std::string(41, ' ') + " 20 Cars in 19 seconds.");
  EXPECT_EQ(rows[21], std::string(42, ' ') + " 3,652 Cars per hour");
  EXPECT_EQ(rows[17], "    < Trillions of Dollars");
  EXPECT_EQ(rows[27], "FY 80 82 84 86 88 90 92 94 96 98");

  const auto image = readIndexedPng((dir / "shot.png").string());
  ASSERT_TRUE(image);
  // Twenty cars, each with its wheels black on the dark grey panel.
  for (int k = 0; k < 20; ++k) {
    const int x = 263 + 90 * (k % 4);
    const int y = 68 + 50 * (k / 4);
    EXPECT_EQ(image->at(x + 12, y + 12), 0) << "car " << k + 1;
    EXPECT_EQ(image->at(x + 59, y + 12), 0) << "car " << k + 1;
    EXPECT_EQ(image->at(x, y), 8) << "car " << k + 1;
    EXPECT_EQ(image->at(x + 80, y + 12), 8) << "between cars " << k + 1 << " and " << k + 2;
  }
  // The chart beside it: a yellow and a two-colour bar, the frame.
  EXPECT_EQ(image->at(30, 412), 14);
  EXPECT_EQ(image->at(243, 240), 13);
  EXPECT_EQ(image->at(243, 300), 4);
  EXPECT_EQ(image->at(20, 228), 10);
  EXPECT_EQ(image->at(100, 300), 8);
}

}  // namespace
}  // namespace dc::test
