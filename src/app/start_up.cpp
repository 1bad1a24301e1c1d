#include "app/start_up.h"

#include <memory>

#include "app/control_flow.h"
#include "app/debt_model.h"
#include "app/main_screen.h"
#include "app/program.h"
#include "platform/fatal_report.h"
#include "platform/program_end.h"
#include "platform/run_time_error.h"
#include "platform/text_output.h"
#include "views/sprites.h"

namespace dc {

int startUp(Machine& machine) {
  // The state is large (pictures, sprites): keep it off the stack.
  auto program = std::make_unique<Program>(machine);
  try {
    clearScreen(machine.screen);
    setDisplayMode(machine.screen);
    setTextColour(machine.screen, 10);
    for (;;) {
      try {
        loadAssetsAndData(*program);
      } catch (const RestartProgram&) {
        program->state = {};
      }
    }
  } catch (const EndProgram&) {
  } catch (const RunTimeError& error) {
    reportFatalError(machine, error.number);
  }
  return 0;
}

void loadAssetsAndData(Program& program) {
  prepareCarSprites(program);
  prepareDigitSprites(program);
  // Until a data file is read, start-up takes the built-in figures.
  applyDefaultFigures(program);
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
