#include "program/debt_model.h"

#include <string>

#include "platform/clock.h"
#include "platform/conversions.h"
#include "program/program.h"

namespace dc {

namespace {
constexpr int32_t secondsPerYear = 31'536'000;  // 365 days
constexpr float monthLength = 30.41666f;
constexpr float tickSeconds = 0.11f;  // two clock steps
}  // namespace

Evaluation evaluateDebt(const DebtState& inputs, int month, int year, int day, float seconds) {
  // Months count from October 1992 within the fiscal years 92 to 94.
  if (year == 92 && month > 9) month -= 10;
  if (year == 93) month += 2;
  if (year == 94) month += 14;
  Evaluation e;
  e.dayIndex = roundToInt16(day + month * static_cast<double>(monthLength));
  const int32_t daySeconds = static_cast<int32_t>(e.dayIndex) * 86'400;
  e.accrued = (static_cast<double>(seconds) + daySeconds) * inputs.deficit / secondsPerYear;
  e.debt = inputs.baseDebt + e.accrued;
  e.tickIncrement = (inputs.deficit / secondsPerYear) * static_cast<double>(tickSeconds);
  return e;
}

void updateDebtModel(Program& program) {
  DebtState& s = program.state.debt;
  const std::string d = dateText(program.machine);
  const int month = roundToInt16(parseNumber(leftText(d, 2)));
  const int year = roundToInt32(parseNumber(rightText(d, 2)));
  const int day = roundToInt16(parseNumber(midText(d, 4, 2)));
  const float t = secondsSinceMidnight(program.machine);
  program.state.loop.nextTickTime = t;
  const Evaluation e = evaluateDebt(s, month, year, day, t);
  s.accrued = e.accrued;
  s.debt = e.debt;
  s.debtAtBase = s.baseDebt;
  s.nextCarDebt = s.debt + 15'000;
  s.tickIncrement = e.tickIncrement;
  s.perTaxpayer = static_cast<float>(s.debt / s.taxpayers);
  s.population = populationCount;
  s.perCapita = static_cast<float>(s.debt / s.population);
}

double automobileValue(double tickIncrement) { return 9.0 * tickIncrement; }
double homesMillions(double debt) { return floorOf(debt / 100'000'000'000.0); }
double milesOfHomes(double debt) { return debt / 5'280'000.0; }
int16_t timesAroundEarth(double miles) { return roundToInt16(floorOf(miles / 24'830.0)); }
double daysOfDriving(double miles) { return floorOf(miles / 1'320.0); }

}  // namespace dc
