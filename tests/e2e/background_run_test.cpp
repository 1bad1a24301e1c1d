#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_screens.h"

namespace dc::test {
namespace {

namespace fs = std::filesystem;

TEST(BackgroundRun, ThePageThenAFreshMainScreenWithYellowAxisDigits) {
  // The debt when B is pressed, about 3 s after noon: 4,438,983,43x,xxx.
  // Miles 4.4389834e12 / 5280000 = 840,716.5; / 24830 = 33.86 times around
  // the earth; / 1320 = 636.9 days; 44.39 million homes.
  const Rows pageRows = {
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
      "homes valued at $100,000.00 each, it would be equivalent to 44 Million homes.",
      "",
      "Imagine these homes on 100x100 ft. lots placed end to end. This line of",
      "homes would extend for   840,716 miles, or 33  times around the earth.",
      "If you drove a car by these homes at 55 mph, it would take 636 days",
      "of non-stop driving to pass all the homes.",
      "",
      "Vesion 2.0 incorporates animated graphics to show magnitude of US Debt.",
      "",
      "Press Enter to Continue",
      "?",
      "",
      "",
      "",
  };
  struct Case {
    const char* what;
    std::vector<std::string> entries;  // typed at 4, 5, ...; the last is accepted
    Rows rowsBeforeLast;               // rows 25 to 29 before the last entry
  };
  const Case cases[] = {
      {"Enter alone", {""}, {"", "Press Enter to Continue", "?", "", ""}},
      {"a whole number", {"123"}, {"", "Press Enter to Continue", "? 123", "", ""}},
      // From row 27: Redo from start on 29, then the area scrolls a row.
      {"a refused entry",
       {"abc", ""},
       {"Press Enter to Continue", "? abc", "", "Redo from start", "?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = freshDirectory("background");
    std::string script =
        "2.4 screenshot first.png\n"
        "2.5 key h\n"
        "3 key b\n"
        "3.5 text\n"
        "3.5 screenshot page.png\n";
    int t = 4;
    for (const std::string& e : c.entries) {
      if (!e.empty()) script += std::to_string(t) + " type " + e + "\n";
      script += std::to_string(t) + ".5 text\n" + std::to_string(t) + ".6 key enter\n";
      ++t;
    }
    // The first car of the fresh parade comes nine ticks, about a second, on.
    const std::string fresh = std::to_string(t - 1) + ".7";
    const std::string oneCar = std::to_string(t + 1);
    script +=
        fresh + " text\n" + fresh + " screenshot fresh.png\n" + oneCar + " screenshot car.png\n";
    const ClockRun run = runHeadless(dir, script);
    EXPECT_EQ(run.exitStatus, 0) << run.err;

    const Rows page = screenOf(run, "3.5");
    for (int row = 1; row <= 30; ++row)
      EXPECT_EQ(page[row - 1], pageRows[row - 1]) << "row " << row;
    const IndexedImage pageImage = shot(dir / "page.png");
    for (int column : {30, 44}) EXPECT_EQ(cellColour(pageImage, 1, column), 14);
    EXPECT_EQ(cellColour(pageImage, 27, 1), 14);
    const Rows last = screenOf(run, std::to_string(t - 1) + ".5");
    for (int row = 25; row <= 29; ++row)
      EXPECT_EQ(last[row - 1], c.rowsBeforeLast[row - 25]) << "row " << row;

    const Rows main = screenOf(run, fresh);
    EXPECT_EQ(main[0], "                         U.S. NATIONAL DEBT - 1993");
    EXPECT_EQ(from(main, 3, 35), paradeTitle);
    EXPECT_EQ(main[11].substr(0, 17), "           $39,46") << main[11];
    EXPECT_EQ(main[29], keyPrompt);
    for (int row = 21; row <= 24; ++row) EXPECT_EQ(main[row - 1], "") << "row " << row;

    const IndexedImage first = shot(dir / "first.png");
    const IndexedImage image = shot(dir / "fresh.png");
    const AxisDigits green = axisDigits(first, 10);
    const AxisDigits yellow = axisDigits(image, 14);
    EXPECT_GT(green.lit, 100);
    EXPECT_EQ(green.otherColours, 0);
    EXPECT_EQ(yellow.lit, green.lit);
    EXPECT_EQ(yellow.otherColours, 0);
    EXPECT_EQ(cellColour(image, 1, 26), 15);
    EXPECT_EQ(cellColour(image, 30, 1), 3);
    EXPECT_EQ(cellColour(image, 25, 63), 14);
    // Before the restart the panel held two cars; now it is empty, and the
    // next car goes to the first slot.
    for (int slot = 0; slot < 2; ++slot) EXPECT_EQ(image.at(263 + 90 * slot + 12, 80), 8);
    const IndexedImage car = shot(dir / "car.png");
    EXPECT_EQ(car.at(263 + 12, 68 + 12), 0);
    EXPECT_EQ(car.at(353 + 12, 68 + 12), 8);
    fs::remove_all(dir);
  }
}

TEST(BackgroundRun, FiguresTypedAndNotSavedGiveWayToTheFileOrTheDefaults) {
  // Debt per taxpayer a few seconds after noon: the built-in figures give
  // 4,438,983,4xx,xxx / 112492216 = 39,460.3x; the file's 500000000000,
  // 4200000000000, 112000000 give (4.2e12 + 14,472,0xx x 500e9 / 31536000)
  // / 112e6 = 39,548.6x; the typed 600000000000, 5000000000000, 100000000
  // give (5e12 + 14,472,0xx x 600e9 / 31536000) / 1e8 = 52,753.4x.
  struct Case {
    const char* what;
    const char* file;
    const char* perTaxpayer;
  };
  const Case cases[] = {
      {"no file", nullptr, "$39,460."},
      {"a data file", "500000000000,4200000000000,112000000\r\n", "$39,548."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = freshDirectory("unsaved");
    if (c.file) std::ofstream(dir / "KORVALDT.DAT", std::ios::binary) << c.file;
    const ClockRun run = runHeadless(dir,
                                     "1 key h\n1.5 key u\n"
                                     "2 type 5000000000000\n2.5 key enter\n"
                                     "3 type 600000000000\n3.5 key enter\n"
                                     "4 type 100000000\n4.5 key enter\n"
                                     "5 type n\n5.5 key enter\n"
                                     "6 text\n"
                                     "6.5 key h\n7 key b\n8 key enter\n"
                                     "9 text\n");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(screenOf(run, "6")[11].substr(11, 8), "$52,753.");
    EXPECT_EQ(screenOf(run, "9")[11].substr(11, 8), c.perTaxpayer);
    if (c.file) {
      EXPECT_EQ(fileText(dir / "KORVALDT.DAT"), c.file);
    }
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace dc::test
