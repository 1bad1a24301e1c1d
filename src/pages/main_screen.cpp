/*
 * Builds the main screen and supplies two pieces that redraw changing parts in place. The model is
 * evaluated before the figures taken from it are printed, and the tick and parade times are set
 * after the drawing, so the time it takes does not count in them. The running figure and the year
 * marker each carry a value over to their next call, a length and a phase, which the program's
 * loop state holds.
 */
#include "pages/main_screen.h"

#include "platform/clock.h"
#include "platform/conversions.h"
#include "platform/graphics.h"
#include "platform/picture_format.h"
#include "platform/random.h"
#include "platform/text_output.h"
#include "program/debt_model.h"
#include "program/program.h"
#include "views/caption.h"
#include "views/debt_chart.h"
#include "views/frames.h"

namespace dc {

namespace {

constexpr Caption title{1, 26, "U.S. NATIONAL DEBT - 1993"};
constexpr Caption realTimeTitle{3, 4, "Debt Increase in Real Time"};

}  // namespace

void drawMainScreen(Program& program) {
  Machine& machine = program.machine;
  Screen& screen = program.screen();
  ProgramState& state = program.state;

  // The seed changes every three seconds of the day.
  seedRandom(machine.random, static_cast<double>(roundToInt32(secondsSinceMidnight(machine)) / 3));
  // Must be set before the division by the population below.
  state.debt.population = populationCount;
  drawDebtChart(program);
  drawPanelFrame(screen);
  updateDebtModel(program);
  printModelTexts(program);
  state.debt.perCapita = static_cast<float>(state.debt.debt / state.debt.population);
  printPerCapitaLine(program);
  setTextColour(screen, Colour::White);
  printCaption(screen, title);
  setTextColour(screen, Colour::LightGreen);
  printCaption(screen, realTimeTitle);
  printParadeTitle(screen);
  printKeyPrompt(screen);
  setTextColour(screen, Colour::LightGreen);
  drawFigureBoxes(screen);
  setTextColour(screen, Colour::Yellow);
  printRunningFigure(screen, 12, 12, "$##,###.##", state.debt.perTaxpayer,
                     state.loop.perTaxpayerTextLength);
  state.loop.nextTickTime = addSeconds(secondsSinceMidnight(machine), 0.01f);
  // This is the panel's first slot; advanceParade compares with exactly 68 and 263 to redraw the
  // panel frame for a new cycle.
  state.parade.carRowY = 68;
  state.parade.carX = 263;
  state.parade.paradeStart = secondsSinceMidnight(machine);
  state.loop.panelMode = 1;
}

void printRunningFigure(Screen& screen, int row, int column, std::string_view picture, Number value,
                        int16_t& shownLength) {
  moveCursor(screen, row, column);
  const std::string text = formatPicture(picture, value);
  for (char ch : text) putChar(screen, ch);
  // With 9 characters shown before and 7 now, two blanks follow; the length stored next leaves
  // them out.
  for (size_t i = text.size(); i < static_cast<size_t>(shownLength); ++i) putChar(screen, ' ');
  shownLength = static_cast<int16_t>(text.size());
  newLine(screen);
}

void drawYearTip(Program& program) {
  DebtState& debt = program.state.debt;
  int16_t& phase = program.state.loop.tipPhase;
  // Three pixels per 100,000,000,000 dollars of growth in the fiscal year.
  const double rise = floorOf((debt.debt - debt.debtAtBase) * 3 / 100'000'000'000.0);
  // Growth of 250,000,000,000 gives 7.5, floored to 7: white from 340 to 342, then on the next
  // call dark grey from 339 to 342. Both boxes end at 349 - rise, so at an unchanged rise the grey
  // covers the white.
  if (phase == 0) {
    const float top = static_cast<float>(347 - rise);
    fillBox(program.screen(), 185, pixelCoordinate(top), 190, pixelCoordinate(top + 2.0f),
            Colour::White);
    phase = 1;
  } else {
    const float top = static_cast<float>(346 - rise);
    fillBox(program.screen(), 185, pixelCoordinate(top), 190, pixelCoordinate(top + 3.0f),
            Colour::DarkGrey);
    phase = 0;
  }
}

}  // namespace dc
