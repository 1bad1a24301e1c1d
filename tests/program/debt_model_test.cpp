#include "program/debt_model.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "program/program.h"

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

TEST(DebtModel, YearsOutsideTheFiscalYearsKeepTheirMonth) {
  // 2024-03-15: month 3 unshifted, 15 + 3 x 30.41666 = 106.25 -> 106.
  const Evaluation e = evaluateDebt(builtInFigures(), 3, 24, 15, 0);
  EXPECT_EQ(e.dayIndex, 106);
  // January 1992 is before the fiscal year: unshifted too.
  EXPECT_EQ(evaluateDebt(builtInFigures(), 1, 92, 1, 0).dayIndex, 31);
  // 1994: months run on from 14.
  EXPECT_EQ(evaluateDebt(builtInFigures(), 1, 94, 1, 0).dayIndex, 457);  // 1 + 15 x 30.41666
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
