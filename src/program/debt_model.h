#pragma once
#include <cstdint>

namespace dc {

struct Program;
struct DebtState;

inline constexpr double defaultDeficit = 483'000'000'000.0;
inline constexpr double defaultBaseDebt = 4'217'332'692'117.0;
inline constexpr float defaultTaxpayers = 112'492'216.0f;
inline constexpr float populationCount = 248'709'872.0f;

// Evaluates the model from the inputs and the clock: the running debt, its
// tick increment, the next car's debt level and the per-taxpayer and
// per-capita figures. The clock loop's next tick time becomes the reading
// the evaluation used.
void updateDebtModel(Program& program);

// The figure of the evaluation itself, for a date and time of day.
struct Evaluation {
  int16_t dayIndex;
  double accrued;
  double debt;
  double tickIncrement;
};
Evaluation evaluateDebt(const DebtState& inputs, int month, int year, int day, float seconds);

// Figures derived from the running debt.
double automobileValue(double tickIncrement);
double homesMillions(double debt);
double milesOfHomes(double debt);
int16_t timesAroundEarth(double milesOfHomes);
double daysOfDriving(double milesOfHomes);

}  // namespace dc
