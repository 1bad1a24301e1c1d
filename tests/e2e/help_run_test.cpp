#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_screens.h"

namespace dc::test {
namespace {

namespace fs = std::filesystem;

std::string joined(const Rows& rows) {
  std::string all;
  for (const auto& r : rows) all += r + "\n";
  return all;
}

// The first pixel of the lower screen (the chart beside the panel and all
// below the panel) that differs between two screenshots, leaving out the
// blinking year marker; "" when none does.
std::string lowerScreenDifference(const IndexedImage& a, const IndexedImage& b) {
  for (int y = 220; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (y <= 300 && x >= 250) continue;              // the panel
      if (x >= 185 && x <= 190 && y <= 428) continue;  // the year marker
      if (a.at(x, y) != b.at(x, y))
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ") was " +
               std::to_string(a.at(x, y)) + ", is " + std::to_string(b.at(x, y));
    }
  return "";
}

TEST(HelpRun, ShowsItsTextAndAnyOtherKeyRestoresTheLowerScreen) {
  // Two cars are in the panel when H comes at 2.5 s (ticks 9 and 18).
  struct Case {
    const char* key;
  };
  const Case cases[] = {{"x"},
                        {"7"},
                        {"enter"},
                        {"esc"},
                        {"up"},
                        {"f1"},
                        {"pgdn"},
                        // Code 0 then "B" and code 0 then "u": whole texts differ.
                        {"f8"},
                        {"ctrl+end"},
                        // Neither toggles the panel nor reopens help, nor quits.
                        {"t"},
                        {"h"},
                        {"q"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const fs::path dir = freshDirectory("help-key");
    const ClockRun run = runHeadless(dir,
                                     "2.4 screenshot before.png\n"
                                     "2.5 key h\n"
                                     "2.8 text\n"
                                     "3 key " +
                                         std::string(c.key) +
                                         "\n"
                                         "3.5 text\n"
                                         "3.5 screenshot after.png\n"
                                         "5 text\n");
    EXPECT_EQ(run.exitStatus, 0) << run.err;

    const Rows help = screenOf(run, "2.8");
    const char* helpText[] = {
        "   This program increments the National Debt, as of FY92, based on",
        "   the FY93 estimated Deficit. To update Press U.",
        // 9 x 483e9 / 31536000 x 0.11f (0.10999999940395355) = 15,162.67
        "   Automobile value = $15,162.67 each. Taxpayer = Individual i.e 112.5 Million.",
        "   US Population in 1990 was 249 Million.",
        "   Graph for FYs 94,96,98 show conservative and worst case estimates.",
        "   Press B for additional background data.",
        "   Press any key to continue.",
    };
    for (int k = 0; k < 7; ++k) EXPECT_EQ(help[21 + k], helpText[k]) << "row " << 22 + k;
    EXPECT_EQ(help[20], "");
    EXPECT_EQ(help[28], "");
    EXPECT_EQ(help[29], "") << "the key prompt is blanked too";
    EXPECT_EQ(from(help, 3, 35), paradeTitle);

    const Rows after = screenOf(run, "3.5");
    for (int row : {21, 22, 23, 24, 26, 27}) EXPECT_EQ(after[row - 1], "") << "row " << row;
    EXPECT_EQ(after[24], perCapitaLine);
    EXPECT_EQ(after[17], "    < Trillions of Dollars");
    EXPECT_EQ(after[27], "FY 80 82 84 86 88 90 92 94 96 98");
    EXPECT_EQ(after[29], keyPrompt);
    EXPECT_EQ(from(after, 3, 35), paradeTitle);

    const Rows later = screenOf(run, "5");
    EXPECT_EQ(joined(later).find("Press any key"), std::string::npos) << joined(later);
    EXPECT_EQ(from(later, 3, 35), paradeTitle) << "the panel did not toggle";

    // Pixel for pixel as before help: prompt, frame, per-capita line, chart.
    const IndexedImage before = shot(dir / "before.png");
    const IndexedImage image = shot(dir / "after.png");
    EXPECT_EQ(lowerScreenDifference(before, image), "");
    EXPECT_EQ(cellColour(image, 30, 1), 3);    // "P" in cyan
    EXPECT_EQ(cellColour(image, 25, 38), 14);  // "D" in yellow
    EXPECT_EQ(cellColour(image, 25, 63), 14);  // "$"
    EXPECT_EQ(image.at(261, 307), 3);
    EXPECT_EQ(image.at(612, 446), 3);
    EXPECT_EQ(image.at(264, 310), 0);
    const AxisDigits digits = axisDigits(image, 10);
    EXPECT_GT(digits.lit, 100);
    EXPECT_EQ(digits.otherColours, 0);
    // The two cars stay; the panel's bottom row went with the lower area.
    EXPECT_EQ(image.at(263 + 12, 68 + 12), 0);
    EXPECT_EQ(image.at(353 + 12, 68 + 12), 0);
    EXPECT_EQ(image.at(400, 300), 0);
    fs::remove_all(dir);
  }
}

TEST(HelpRun, WhatHelpBlankedAndDoesNotPrintAgainStaysBlank) {
  struct Case {
    const char* what;
    std::string script;
    std::string shownAt, afterAt;
    std::vector<int> blankRows;  // from column 36
  };
  const Case cases[] = {
      // The first cycle ends at 19.71 s; the next not before 39 s.
      {"parade statistics", "20.5 text\n21 key h\n21.5 key x\n22 text\n", "20.5", "22", {21, 22}},
      // The house view's animation is over before 7 s.
      {"house view texts",
       "1 key t\n6.9 text\n7 key h\n7.5 key x\n8 text\n",
       "6.9",
       "8",
       {21, 22, 23, 24, 26, 27}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = freshDirectory("help-blank");
    const ClockRun run = runHeadless(dir, c.script);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const Rows shown = screenOf(run, c.shownAt);
    const Rows after = screenOf(run, c.afterAt);
    for (int row : c.blankRows) {
      EXPECT_NE(from(shown, row, 36), "") << "row " << row << " before help";
      EXPECT_EQ(from(after, row, 36), "") << "row " << row;
    }
    EXPECT_EQ(after[24], perCapitaLine);
    fs::remove_all(dir);
  }
}

// The running debt of row 6, in dollars.
double debtOf(const Rows& rows) {
  std::string digits;
  for (char ch : rows[5])
    if ((ch >= '0' && ch <= '9') || ch == '.') digits += ch;
  return digits.empty() ? 0 : std::stod(digits);
}

TEST(HelpRun, TheTimeInHelpIsLeftOutOfTheParadeCycle) {
  // A cycle without help takes 359 steps, 19.71 s: 72,000 / 19.71 = 3,652
  // cars an hour. In help the clock runs on but the loop stands; on return
  // paradeStart moves on by the reading at exit minus that at entry, so the
  // cycle that spans the help measures the same. Stepping the readings
  // (hundredths = floor(steps x 6553600 / 1193180)) and the loop's rules in
  // single precision by hand gives 19.7109 s across the noon help and
  // 19.7125 s across the midnight one: helpSeconds = 5.04 - 86395.10 =
  // -86390.06 there, and paradeStart = 86390.00 - 86390.06 = -0.06.
  struct Case {
    const char* what;
    const char* clock;
    int leaveAt;  // help opens at 5 s
  };
  const Case cases[] = {
      {"a minute at noon", "1993-03-15 12:00:00", 65},
      {"ten seconds across midnight", "1993-03-15 23:59:50", 15},
  };
  // Below what ten ticks add; a tenth of what 10 s in help would.
  constexpr double fewTicks = 10 * 1684.75;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string leave = std::to_string(c.leaveAt);
    const std::string done = std::to_string(c.leaveAt + 20);
    const fs::path dir = freshDirectory("help-parade");
    const std::vector<std::string> args = {"--headless", "--clock", c.clock};
    const ClockRun run =
        runClock(dir, args,
                 "4.9 text\n5 key h\n" + leave + " key x\n" + leave + ".2 text\n" + leave +
                     ".6 text\n" + leave + ".6 key q\n" + done + " text\n");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // The debt stood still in help, and ticks and keys go on at once after it.
    const double before = debtOf(screenOf(run, "4.9"));
    const double back = debtOf(screenOf(run, leave + ".2"));
    const double on = debtOf(screenOf(run, leave + ".6"));
    EXPECT_GT(back, before);
    EXPECT_LT(back - before, fewTicks);
    EXPECT_GT(on, back);
    EXPECT_TRUE(run.screenAt(done).empty()) << "q after the return was not read";

    const ClockRun full = runClock(dir, args, "5 key h\n" + leave + " key x\n" + done + " text\n");
    EXPECT_EQ(full.exitStatus, 0) << full.err;
    const Rows rows = screenOf(full, done);
    EXPECT_EQ(from(rows, 21, 42), " 20 Cars in 19 seconds.");
    EXPECT_EQ(from(rows, 22, 43), " 3,652 Cars per hour");
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace dc::test
