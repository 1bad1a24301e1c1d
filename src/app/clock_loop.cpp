#include "app/clock_loop.h"

#include "pages/help_screen.h"
#include "pages/main_screen.h"
#include "pages/parade.h"
#include "platform/clock.h"
#include "platform/control_flow.h"
#include "platform/error_trap.h"
#include "platform/keyboard.h"
#include "platform/text_output.h"
#include "program/program.h"
#include "views/frames.h"
#include "views/house_view.h"

namespace dc {

namespace {

// A reading this far below the next tick time means the clock fell back: it
// passed midnight (or was set back) since the tick time was set.
constexpr float fallBackMarginSeconds = 0.5f;

// Busy-waits for the clock to reach nextTickTime, idling between readings.
// In the first 0.3 s of a day the target stays 0.1 s ahead of the clock, so
// ticks resume after that; a fall back seen later (the loop was away at
// midnight) restarts the ticks at once.
void waitForTick(Program& program) {
  Machine& machine = program.machine;
  float& nextTickTime = program.state.loop.nextTickTime;
  for (;;) {
    if (secondsSinceMidnight(machine) >= nextTickTime) return;
    const float nowSeconds = secondsSinceMidnight(machine);
    if (nowSeconds < 0.3f || nowSeconds < nextTickTime - 0.1f - fallBackMarginSeconds)
      nextTickTime = addSeconds(secondsSinceMidnight(machine), 0.1f);
    machine.idle();
  }
}

void togglePanel(Program& program) {
  ClockLoopState& loop = program.state.loop;
  Screen& screen = program.screen();
  loop.keyText.clear();
  loop.panelMode = loop.panelMode == 0 ? 1 : 0;
  if (loop.panelMode == 0) {
    showHouseView(program);
    return;
  }
  // Back to the parade: an empty panel and a fresh cycle.
  loop.nextTickTime = addSeconds(secondsSinceMidnight(program.machine), 0.01f);
  resetParade(program);
  drawLowerRightFrame(screen);
  drawPanelFrame(screen);
  setTextColour(screen, Colour::Yellow);
  printPerCapitaLine(program);
  printParadeTitle(screen);
}

}  // namespace

void clockTick(Program& program) {
  Machine& machine = program.machine;
  Screen& screen = program.screen();
  DebtState& debt = program.state.debt;
  ClockLoopState& loop = program.state.loop;
  loop.nextTickTime = addSeconds(secondsSinceMidnight(machine), 0.1f);
  ++program.ticks;
  debt.debt += debt.tickIncrement;
  printRunningFigure(screen, 12, 12, "$##,###.##", debt.debt / debt.taxpayers,
                     loop.perTaxpayerTextLength);
  printRunningFigure(screen, 6, 7, "$#,###,###,###,###.##", debt.debt, loop.debtTextLength);
  // A growth far beyond the chart puts the marker off the 16-bit range.
  trappedStep(machine, [&] { drawYearTip(program); });
  if (loop.panelMode != 0 && debt.debt > debt.nextCarDebt) advanceParade(program);
}

void mainScreen(Program& program) {
  drawMainScreen(program);
  clockLoop(program);
}

void clockLoop(Program& program) {
  ClockLoopState& loop = program.state.loop;
  for (;;) {
    program.machine.host.accepting(KeysAccepted::Commands);
    waitForTick(program);
    clockTick(program);
    loop.keyText = pollKey(program.machine);
    if (loop.keyText.empty()) continue;
    if (loop.keyText == "Q" || loop.keyText == "q") throw EndProgram{};
    if (loop.keyText == "h" || loop.keyText == "H") showHelpScreen(program);
    if (loop.keyText != "T" && loop.keyText != "t") continue;
    togglePanel(program);
  }
}

}  // namespace dc
