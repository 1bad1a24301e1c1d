#pragma once
#include <cstdint>
#include <string>

#include "platform/machine.h"

namespace dc {

// The clock's figures, all money in dollars.
struct DebtState {
  double deficit = 0;      // deficit of the fiscal year
  double baseDebt = 0;     // debt at the start of the fiscal year
  float taxpayers = 0;
  double debtAtBase = 0;   // baseDebt as of the last evaluation
  float population = 0;
  double debt = 0;         // the running debt
  float perCapita = 0;
  float perTaxpayer = 0;
  double tickIncrement = 0;
  double accrued = 0;      // accrued since the start of the fiscal year
  double nextCarDebt = 0;  // debt level above which the next car comes
};

struct ClockLoopState {
  float nextTickTime = 0;  // seconds since midnight of the next tick
  int16_t panelMode = 0;   // 1: parade, 0: house view
  int16_t tipPhase = 0;    // 0: bright year tip next, 1: dim
  std::string keyText;
};

struct ParadeState {
  float carX = 0;
  int16_t carRowY = 0;
  int16_t carCount = 0;
  int16_t carType = 0;
  float paradeStart = 0;
  float paradeSeconds = 0;
};

// Everything the program keeps; a restart is `state = {}`.
struct ProgramState {
  DebtState debt;
  ClockLoopState loop;
  ParadeState parade;
};

// What every routine works on: the machine and the program's state.
struct Program {
  explicit Program(Machine& machine) : machine(machine) {}
  Machine& machine;
  ProgramState state;

  Screen& screen() { return machine.screen; }
};

}  // namespace dc
