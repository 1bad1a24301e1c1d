#include "app/start_up.h"

#include <memory>

#include "app/clock_loop.h"
#include "platform/control_flow.h"
#include "platform/error_trap.h"
#include "platform/fatal_report.h"
#include "platform/file_channels.h"
#include "platform/run_time_error.h"
#include "platform/text_output.h"
#include "program/data_file.h"
#include "program/debt_model.h"
#include "program/program.h"
#include "views/earth_picture.h"
#include "views/sprites.h"

namespace dc {

RunEnd startUp(Machine& machine) {
  // The state is large (pictures, sprites): keep it off the stack.
  auto program = std::make_unique<Program>(machine);
  // Start-up's own statements report line 0, everything they call line 10.
  int failingLine = 0;
  try {
    clearScreen(machine.screen);
    setDisplayMode(machine.screen);
    setTextColour(machine.screen, Colour::LightGreen);
    removeLeftoverSaves(machine.channels, dataFileName);
    failingLine = 10;
    for (;;) {
      try {
        loadAssetsAndData(*program);
      } catch (const RestartProgram&) {
        restartAll(*program);
      }
    }
  } catch (const EndProgram&) {
  } catch (const RunTimeError& error) {
    reportFatalError(machine, error.number, failingLine);
  }
  closeAllChannels(machine.channels);
  return {program->ticks};
}

void restartAll(Program& program) {
  closeAllChannels(program.machine.channels);
  // Every figure, picture and sprite back to zero, the picture data read from
  // its first item again, the trap disarmed; display, screen and colour stay.
  program.state = {};
  program.machine.trap = {};
}

void loadAssetsAndData(Program& program) {
  loadEarthPicture(program);
  prepareCarSprites(program);
  prepareDigitSprites(program);
  setErrorTrap(program.machine, dataFileTrap);
  // The owner of applyDefaultFiguresLabel: the trap goes on there when the
  // data file is missing, or on any later error 53.
  bool atDefaults = false;
  for (;;) {
    try {
      if (atDefaults) {
        applyDefaultFigures(program);
      } else {
        readDataFile(program);
        mainScreen(program);
      }
    } catch (const ContinueAt& jump) {
      if (jump.label != &applyDefaultFiguresLabel) throw;
      atDefaults = true;
    }
  }
}

void dataFileTrap(Machine& machine, int errorCode) {
  if (errorCode == err::FileNotFound) continueAt(machine, applyDefaultFiguresLabel);
  continueWithNextStep(machine);
}

void applyDefaultFigures(Program& program) {
  DebtState& debt = program.state.debt;
  debt.deficit = defaultDeficit;
  debt.baseDebt = defaultBaseDebt;
  debt.debtAtBase = debt.baseDebt;
  debt.taxpayers = defaultTaxpayers;
  mainScreen(program);
}

}  // namespace dc
