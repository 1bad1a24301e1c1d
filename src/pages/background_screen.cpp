#include "pages/background_screen.h"

#include "platform/conversions.h"
#include "platform/error_trap.h"
#include "platform/line_input.h"
#include "platform/picture_format.h"
#include "platform/text_output.h"
#include "program/debt_model.h"
#include "program/program.h"

namespace dc {

namespace {

// Rows 1 to 16, one line each; "" is an empty line.
constexpr const char* pageText[] = {
    "                             BACKGROUND DATA",
    "",
    "Data on the National Debt and the Deficit was obtained from Office of Management",
    "and Budget and Dept. of the Treasury reports. From 1980 to 1992 the Debt has",
    "increased at a fairly constant 13.25% per year. The conservative projection bars",
    "on the chart were constructed using this historical rate of growth.",
    "",
    "In analyzing the data from 1977-1992 the annual increase in Debt averages 31.5%",
    "higher than reported actual deficits. This percentage becomes greater when the",
    "forecast deficit is used. No doubt due to the propensity for the Government",
    "to underestimate Deficit forecasts.",
    "To construct a 'worst case' forecast (some would say the 'most likely case')",
    "I used a 16% annual growth in the Debt. This closely approximates the Grace",
    "Commission projections.",
    "",
    "To better understand the magnitude of the National Debt, if we express it in",
};

void line(Screen& screen, const char* text) { printText(screen, text, PrintEnd::EndLine); }
void piece(Screen& screen, const char* text) { printText(screen, text, PrintEnd::StayOnLine); }

}  // namespace

void showBackgroundScreen(Program& program) {
  Screen& screen = program.screen();
  const double debt = program.state.debt.debt;
  clearScreen(screen);
  for (const char* text : pageText) line(screen, text);

  const double miles = milesOfHomes(debt);
  // A count beyond 16 bits overflows; the trap skips the step and 0 stands.
  int16_t aroundEarth = 0;
  trappedStep(program.machine, [&] { aroundEarth = timesAroundEarth(miles); });
  piece(screen, "homes valued at $100,000.00 each, it would be equivalent to");
  printNumber(screen, homesMillions(debt), PrintEnd::StayOnLine);
  line(screen, "Million homes.");
  line(screen, "");
  line(screen, "Imagine these homes on 100x100 ft. lots placed end to end. This line of");
  piece(screen, "homes would extend for ");
  printFormatted(screen, "#,###,###", floorOf(miles), PrintEnd::StayOnLine);
  piece(screen, " miles, or");
  printNumber(screen, aroundEarth, PrintEnd::StayOnLine);
  line(screen, " times around the earth.");
  piece(screen, "If you drove a car by these homes at 55 mph, it would take");
  printNumber(screen, daysOfDriving(miles), PrintEnd::StayOnLine);
  line(screen, "days");
  line(screen, "of non-stop driving to pass all the homes.");
  line(screen, "");
  line(screen, "Vesion 2.0 incorporates animated graphics to show magnitude of US Debt.");
  line(screen, "");
  line(screen, "Press Enter to Continue");

  program.state.dialog.continueValue =
      std::get<int16_t>(readEntry(program.machine, "", {ValueType::Integer16}).at(0));
}

}  // namespace dc
