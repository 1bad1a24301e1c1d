/*
 * Fills the lower part of the main screen with help, waits for one key, and then runs the update
 * dialog, leaves for the background page or goes straight on. Except after B, each way ends in the
 * same redraw of prompt, frame, per-capita line and chart. The time spent here, dialog included,
 * is added to the parade's start so that it does not count in the running cycle.
 */
#include "pages/help_screen.h"

#include "pages/background_screen.h"
#include "pages/update_dialog.h"
#include "platform/clock.h"
#include "platform/control_flow.h"
#include "platform/conversions.h"
#include "platform/keyboard.h"
#include "platform/picture_format.h"
#include "platform/text_output.h"
#include "program/debt_model.h"
#include "program/program.h"
#include "views/caption.h"
#include "views/debt_chart.h"
#include "views/frames.h"

namespace dc {

namespace {

constexpr int16_t helpColumn = 4;
constexpr Caption linesAbove[] = {
    {22, helpColumn, "This program increments the National Debt, as of FY92, based on"},
    {23, helpColumn, "the FY93 estimated Deficit. To update Press U. "},
};
constexpr Caption linesBelow[] = {
    {25, helpColumn, "US Population in 1990 was 249 Million."},
    {26, helpColumn, "Graph for FYs 94,96,98 show conservative and worst case estimates."},
    {27, helpColumn, "Press B for additional background data."},
    {28, helpColumn, "Press any key to continue."},
};

}  // namespace

void showHelpScreen(Program& program) {
  Machine& machine = program.machine;
  Screen& screen = program.screen();
  HelpState& help = program.state.help;
  program.state.loop.keyText.clear();
  help.helpStartTime = secondsSinceMidnight(machine);
  clearLowerArea(screen);
  // In the colour in force: yellow, as throughout the clock loop.
  printCaptions(screen, linesAbove);
  moveCursor(screen, 24, helpColumn);
  // Row 24 is printed apart from the captions because its figure is worked out from the current
  // tick increment.
  printText(screen, "Automobile value = ", PrintEnd::StayOnLine);
  printFormatted(screen, "$##,###.##", automobileValue(program.state.debt.tickIncrement),
                 PrintEnd::StayOnLine);
  printText(screen, " each. Taxpayer = Individual i.e 112.5 Million.", PrintEnd::EndLine);
  printCaptions(screen, linesBelow);

  help.helpKeyText.clear();
  machine.host.accepting(KeysAccepted::HelpChoice);
  help.helpKeyText = waitForKey(machine);
  clearLowerArea(screen);
  if (textEquals(help.helpKeyText, "U") || textEquals(help.helpKeyText, "u")) {
    runUpdateDialog(program);
  } else if (textEquals(help.helpKeyText, "B") || textEquals(help.helpKeyText, "b")) {
    showBackgroundScreen(program);
    // Nothing below runs after B; start-up resets the state, so the parade's start needs no shift.
    throw RestartProgram{};
  }

  printKeyPrompt(screen);
  drawLowerRightFrame(screen);
  setTextColour(screen, Colour::Yellow);
  printPerCapitaLine(program);
  help.helpSeconds =
      static_cast<float>(static_cast<double>(secondsSinceMidnight(machine)) - help.helpStartTime);
  // Help that runs past midnight gives a negative span, which still works: with a start of 86300
  // and help from 86390 to 10, the span is -86380, the start becomes -80, and a cycle ending at 20
  // counts 100 seconds.
  program.state.parade.paradeStart = addSeconds(program.state.parade.paradeStart, help.helpSeconds);
  drawDebtChart(program);
}

}  // namespace dc
