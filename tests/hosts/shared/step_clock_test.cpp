#include "hosts/shared/step_clock.h"

#include <gtest/gtest.h>

namespace dc {
namespace {

constexpr int64_t day = 86'400'000'000;

TEST(StepClock, FromAFirstReadingTheStepsCountOn) {
  const StepClock clock(LocalTime{{1993, 3, 15}, 8'639'990});
  const StepPosition first = clock.position({}, 0);
  EXPECT_EQ(first.id.step, 0);
  EXPECT_EQ(first.reading.hundredths, 8'639'990);
  EXPECT_EQ(first.untilNextStep, stepStartMicroseconds(1));
  const StepPosition later = clock.position({}, 1'000'000);
  EXPECT_EQ(later.id.step, 18);
  EXPECT_EQ(later.reading.date.day, 16);  // across midnight
  EXPECT_EQ(clock.after(first.id).id.step, 1);
}

TEST(StepClock, TheSystemClocksStepsCountFromMidnightAndTheLastIsCutShort) {
  const StepClock clock(std::nullopt);
  const CivilDate date{1993, 12, 31};
  const StepPosition last = clock.position({date, day - 1}, 0);
  EXPECT_EQ(last.id.step, stepsIn(day - 1));
  EXPECT_EQ(last.untilNextStep, 1);
  const StepPosition next = clock.after(last.id);
  EXPECT_EQ(next.id.date.year, 1994);
  EXPECT_EQ(next.id.step, 0);
  EXPECT_EQ(next.reading.hundredths, 0);
  EXPECT_TRUE(isBefore(last.id, next.id));
}

TEST(StepClock, AProgramKeptFromRunningReadsEveryStepOfTheGapInTurn) {
  const StepClock clock(std::nullopt);
  const CivilDate date{1993, 3, 15};
  StepPosition seen = clock.position({date, day - 2'000'000}, 0);
  const StepPosition now = clock.position({addDays(date, 1), 1'000'000}, 0);
  int64_t reads = 0;
  while (!(seen.id == now.id)) {
    const StepPosition next = nextStepToRead(clock, seen, now);
    ASSERT_TRUE(isBefore(seen.id, next.id));
    seen = next;
    ++reads;
  }
  // The steps left of the day, and those of the new one up to now.
  EXPECT_EQ(reads, stepsIn(day - 1) - stepsIn(day - 2'000'000) + 1 + stepsIn(1'000'000));
  EXPECT_EQ(seen.untilNextStep, now.untilNextStep);  // the position now, not a copy of a step
  // A clock set back is followed at once.
  const StepPosition earlier = clock.position({date, 0}, 0);
  EXPECT_TRUE(nextStepToRead(clock, now, earlier).id == earlier.id);
}

}  // namespace
}  // namespace dc
