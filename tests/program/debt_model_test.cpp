#include "program/debt_model.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "program/program.h"
#include "support/test_machine.h"

namespace dc {
namespace {

std::string cents(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

DebtState builtInFigures() {
  DebtState s;
  s.deficit = defaultDeficit;
  s.baseDebt = defaultBaseDebt;
  s.taxpayers = defaultTaxpayers;
  return s;
}

TEST(DebtModel, WorkedDatesReproduceToTheCent) {
  struct Case {
    int month, year, day;
    float seconds;
    int dayIndex;
    const char* accrued;
    const char* debt;
  };
  const Case cases[] = {
      {10, 92, 1, 0, 1, "1323287671.23", "4218655979788.23"},
      {12, 92, 31, 86399, 92, "123065738108.83", "4340398430225.83"},
      {3, 93, 15, 43200, 167, "221650684931.51", "4438983377048.51"},
      {9, 93, 30, 0, 365, "483000000000.00", "4700332692117.00"},
  };
  for (const Case& c : cases) {
    const Evaluation e = evaluateDebt(builtInFigures(), c.month, c.year, c.day, c.seconds);
    EXPECT_EQ(e.dayIndex, c.dayIndex) << c.month << "-" << c.day;
    EXPECT_EQ(cents(e.accrued), c.accrued) << c.month << "-" << c.day;
    EXPECT_EQ(cents(e.debt), c.debt) << c.month << "-" << c.day;
  }
}

// Both sides of each place where the count of months changes its rule, and of
// midnight, with the accrued debt worked out from the rules by hand: months
// from October 1992 in the years 92 to 94, unshifted before and after, the
// day of the month counted whole, and the seconds of the day on top. The odd
// second counts past 2^24 are what a single-precision sum would lose.
TEST(DebtModel, DatesEitherSideOfEachBoundary) {
  struct Case {
    const char* date;  // mm-dd-yy
    float seconds;
    int dayIndex;
    const char* accrued;
  };
  const Case cases[] = {
      // 1991 and January to September 1992: months as they are.
      {"12-31-91", 86399, 396, "525345190163.62"},  // 31 + 12 months
      {"01-01-92", 0, 31, "41021917808.22"},
      {"09-30-92", 86399, 304, "403602724410.20"},  // 30 + 9 months: not yet shifted
      // The fiscal year's first day: October 1992 is month 0.
      {"10-01-92", 0, 1, "1323287671.23"},
      // Midnight into November: 31 + 0 months and 1 + 1 month both round to 31.
      {"10-31-92", 86399, 31, "42345190163.62"},
      {"11-01-92", 0, 31, "41021917808.22"},
      // Into 1993, whose January is month 3.
      {"12-31-92", 86399, 92, "123065738108.83"},
      {"01-01-93", 0, 92, "121742465753.42"},
      // An ordinary midnight: the day index steps on by one.
      {"03-14-93", 86399, 166, "220989025780.06"},
      {"03-15-93", 0, 167, "220989041095.89"},
      // 15 + 6 x 30.41666 = 197.49996: just under a half, rounded down.
      {"04-15-93", 0, 197, "260687671232.88"},
      {"06-30-93", 86399, 273, "362580806601.98"},
      // The fiscal year's end, and the next one's first day, month 12.
      {"09-30-93", 0, 365, "483000000000.00"},
      {"10-01-93", 0, 366, "484323287671.23"},
      // Into 1994, whose January is month 15.
      {"12-31-93", 86399, 457, "606065738108.83"},
      {"01-01-94", 0, 457, "604742465753.42"},
      // Out of 1994: 1995 counts its months as they are again.
      {"12-31-94", 86399, 822, "1089065738108.83"},
      {"01-01-95", 0, 31, "41021917808.22"},
  };
  for (const Case& c : cases) {
    const std::string d = c.date;
    const Evaluation e =
        evaluateDebt(builtInFigures(), std::stoi(d.substr(0, 2)), std::stoi(d.substr(6, 2)),
                     std::stoi(d.substr(3, 2)), c.seconds);
    EXPECT_EQ(e.dayIndex, c.dayIndex) << d;
    EXPECT_EQ(cents(e.accrued), c.accrued) << d << " " << c.seconds << " s";
  }
  // 2024-03-15: month 3 unshifted, 15 + 3 x 30.41666 = 106.25 -> 106.
  EXPECT_EQ(evaluateDebt(builtInFigures(), 3, 24, 15, 0).dayIndex, 106);
}

// The whole evaluation from the machine's clock: the date read as mm-dd-yyyy,
// of whose year only the last two digits count.
TEST(DebtModel, EvaluatesFromTheMachinesDateAndTime) {
  struct Case {
    const char* clock;
    float seconds;
    const char* debt;
    const char* perTaxpayer;
    const char* perCapita;
  };
  const Case cases[] = {
      {"1993-03-15 12:00:00", 43200, "4438983377048.51", "39460.36", "17848.04"},
      // 2093 is "93" too: January is month 3, as in 1993.
      {"2093-01-01 00:00:00", 0, "4339075157870.42", "38572.23", "17446.33"},
  };
  for (const Case& c : cases) {
    test::TestMachine m(c.clock);
    Program program(*m.machine);
    program.state.debt = builtInFigures();
    updateDebtModel(program);
    const DebtState& s = program.state.debt;
    EXPECT_EQ(cents(s.debt), c.debt) << c.clock;
    EXPECT_EQ(cents(s.debtAtBase), "4217332692117.00") << c.clock;
    EXPECT_EQ(cents(s.nextCarDebt - s.debt), "15000.00") << c.clock;
    EXPECT_EQ(cents(s.perTaxpayer), c.perTaxpayer) << c.clock;
    EXPECT_EQ(cents(s.perCapita), c.perCapita) << c.clock;
    EXPECT_EQ(program.state.loop.nextTickTime, c.seconds) << c.clock;
  }
}

TEST(DebtModel, RatesAndDerivedFiguresOfTheWorkedExample) {
  const Evaluation e = evaluateDebt(builtInFigures(), 3, 93, 15, 43200);
  EXPECT_EQ(cents(e.tickIncrement), "1684.74");
  EXPECT_EQ(cents(automobileValue(e.tickIncrement)), "15162.67");
  EXPECT_EQ(cents(static_cast<float>(e.debt / defaultTaxpayers)), "39460.36");
  EXPECT_EQ(cents(static_cast<float>(e.debt / populationCount)), "17848.04");
  EXPECT_EQ(homesMillions(e.debt), 44);
  EXPECT_EQ(cents(milesOfHomes(e.debt)), "840716.55");
  EXPECT_EQ(timesAroundEarth(milesOfHomes(e.debt)), 33);
  EXPECT_EQ(daysOfDriving(milesOfHomes(e.debt)), 636);
}

TEST(DebtModel, ZeroDeficitStandsStill) {
  DebtState s = builtInFigures();
  s.deficit = 0;
  const Evaluation e = evaluateDebt(s, 3, 93, 15, 43200);
  EXPECT_EQ(e.tickIncrement, 0);
  EXPECT_EQ(e.debt, defaultBaseDebt);
}

}  // namespace
}  // namespace dc
