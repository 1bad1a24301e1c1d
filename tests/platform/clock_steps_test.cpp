#include "platform/clock_steps.h"

#include <gtest/gtest.h>

namespace dc {
namespace {

TEST(ClockSteps, ReadingsAdvanceInWholeStepsWithHundredthsRoundedDown) {
  const LocalTime noon{{1993, 3, 15}, 4'320'000};
  struct Case {
    int64_t steps;
    int32_t hundredths;
  };
  // One step is 0.054925...s; 18 steps 0.98866s; 1573040 steps a whole day.
  const Case cases[] = {{0, 4'320'000},  {1, 4'320'005},  {2, 4'320'010},
                        {18, 4'320'098}, {19, 4'320'104}, {65544, 4'680'003}};
  for (const Case& c : cases)
    EXPECT_EQ(readingAfter(noon, c.steps).hundredths, c.hundredths) << c.steps << " steps";
}

TEST(ClockSteps, DateRunsOnAcrossMidnightAndMonthEnds) {
  const LocalTime late{{1992, 12, 31}, 8'639'990};  // 23:59:59.90
  const LocalTime next = readingAfter(late, 2);     // + 0.1098 s
  EXPECT_EQ(next.date.year, 1993);
  EXPECT_EQ(next.date.month, 1);
  EXPECT_EQ(next.date.day, 1);
  EXPECT_EQ(next.hundredths, 0);
  EXPECT_EQ(addDays({2024, 2, 28}, 1).day, 29);
  EXPECT_EQ(addDays({2023, 2, 28}, 1).month, 3);
}

TEST(ClockSteps, CalendarDates) {
  struct Case {
    CivilDate date;
    bool real;
  };
  const Case cases[] = {
      {{2000, 2, 29}, true},  {{1900, 2, 29}, false}, {{2024, 2, 29}, true},
      {{2023, 2, 29}, false}, {{2024, 4, 31}, false}, {{2024, 12, 31}, true},
      {{2024, 13, 1}, false}, {{2024, 0, 1}, false},  {{2024, 1, 0}, false},
      {{2024, 1, -1}, false}, {{1, 1, 1}, true},      {{9999, 12, 31}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(isRealDate(c.date), c.real)
        << c.date.year << "-" << c.date.month << "-" << c.date.day;

  const CivilDate back = addDays({2000, 3, 1}, -1);
  EXPECT_EQ(back.month * 100 + back.day, 229);
  const CivilDate on = addDays({1993, 3, 15}, 146'097);  // 400 years
  EXPECT_EQ(on.year * 10000 + on.month * 100 + on.day, 23930315);
}

TEST(ClockSteps, RealClockCountsStepsFromMidnight) {
  EXPECT_EQ(readingFromMidnight({2000, 1, 1}, 54'925).hundredths, 0);  // just before step 1
  EXPECT_EQ(readingFromMidnight({2000, 1, 1}, 54'926).hundredths, 5);
  EXPECT_EQ(readingFromMidnight({2000, 1, 1}, 86'400'000'000 - 1).hundredths, 8'639'999);
  EXPECT_EQ(stepStartMicroseconds(1), 54'926);
  EXPECT_EQ(stepsIn(stepStartMicroseconds(12345)), 12345);
}

// A year or ten of microseconds times the timer's rate is past 64 bits, and
// a reading before the anchor rounds towards minus infinity, on every machine.
TEST(ClockSteps, LongAndNegativeSpansRoundDown) {
  struct Case {
    int64_t microseconds, steps;
  };
  for (const Case c :
       {Case{31'536'000'000'000, 574'159'614}, Case{315'360'000'000'000, 5'741'596'142},
        Case{-1, -1}, Case{-65'536'000'000, -1'193'180}})
    EXPECT_EQ(stepsIn(c.microseconds), c.steps) << c.microseconds << " us";
  EXPECT_EQ(stepStartMicroseconds(47'000'000), 2'581'498'181'331);
  EXPECT_EQ(stepStartMicroseconds(-3), -164'776);
  EXPECT_EQ(readingAfter({{2000, 1, 1}, 0}, -3).hundredths, hundredthsPerDay - 17);
}

}  // namespace
}  // namespace dc
