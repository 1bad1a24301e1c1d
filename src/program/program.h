#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/image_block.h"
#include "platform/machine.h"

namespace dc {

// The clock's figures, all money in dollars.
struct DebtState {
  double deficit = 0;   // deficit of the fiscal year
  double baseDebt = 0;  // debt at the start of the fiscal year
  float taxpayers = 0;
  double debtAtBase = 0;  // baseDebt as of the last evaluation
  float population = 0;
  double debt = 0;  // the running debt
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
  // Characters of the two running figures as last printed, so that a shorter
  // figure can blank what the longer one left beyond its end.
  int16_t debtTextLength = 0;
  int16_t perTaxpayerTextLength = 0;
};

struct ParadeState {
  float carX = 0;
  int16_t carRowY = 0;
  int16_t carCount = 0;
  int16_t carType = 0;
  float paradeStart = 0;    // seconds since midnight when the cycle began
  float paradeSeconds = 0;  // the last cycle's length in seconds
};

// The car and digit pictures, drawn and captured at start-up.
struct SpriteState {
  std::array<ImageBlock<500>, 6> carSprites;   // sprites 1..6 at 0..5
  std::array<ImageBlock<80>, 9> digitSprites;  // the digits 1..9 at 0..8
  ImageBlock<160> digitSpriteTen;              // "10"
};

struct EarthState {
  ImageBlock<5204> earthPicture;
  size_t pictureDataPosition = 0;  // next item of the built-in picture list
};

struct HelpState {
  float helpStartTime = 0;  // seconds since midnight when the help text came up
  float helpSeconds = 0;    // how long it stayed, in seconds
  std::string helpKeyText;
};

struct DialogState {
  std::string saveAnswer;     // the update dialog's save question
  int16_t continueValue = 0;  // the background page's closing entry
};

// Everything the program keeps; a restart is `state = {}`.
struct ProgramState {
  DebtState debt;
  ClockLoopState loop;
  ParadeState parade;
  SpriteState sprites;
  EarthState earth;
  HelpState help;
  DialogState dialog;
};

// What every routine works on: the machine and the program's state.
struct Program {
  explicit Program(Machine& machine) : machine(machine) {}
  Machine& machine;
  ProgramState state;
  // Ticks of the clock loop in the whole run, restarts included: a figure
  // for the benchmarks, which the program itself never reads.
  int64_t ticks = 0;

  Screen& screen() { return machine.screen; }
};

}  // namespace dc
