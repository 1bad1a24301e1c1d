#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/run_clock.h"
#include "support/png_read.h"

namespace dc::test {
namespace {

namespace fs = std::filesystem;

using Rows = std::vector<std::string>;

const std::vector<std::string> atNoon = {"--headless", "--clock", "1993-03-15 12:00:00"};

// The dump of `seconds`, which the test cannot do without.
Rows screenOf(const ClockRun& run, const std::string& seconds) {
  Rows rows = run.screenAt(seconds);
  if (rows.size() != 30u) ADD_FAILURE() << "no screen at " << seconds << ":\n" << run.out;
  rows.resize(30);
  return rows;
}

// The texts of a row from a column on, "" past its end (dumped rows end at
// their last character).
std::string from(const Rows& rows, int row, int column) {
  const std::string& r = rows[row - 1];
  return r.size() >= static_cast<size_t>(column) ? r.substr(column - 1) : "";
}

std::string joined(const Rows& rows) {
  std::string all;
  for (const auto& r : rows) all += r + "\n";
  return all;
}

IndexedImage shot(const fs::path& path) {
  auto image = readIndexedPng(path.string());
  if (!image) {
    ADD_FAILURE() << "no screenshot " << path;
    return IndexedImage{640, 480, std::vector<uint8_t>(640 * 480), {}};
  }
  return *image;
}

// The colours of the lit pixels of a text cell, as one colour or -1 for a
// mixture (0 for an empty cell).
int cellColour(const IndexedImage& image, int row, int column) {
  int colour = 0;
  for (int y = (row - 1) * 16; y < row * 16; ++y)
    for (int x = (column - 1) * 8; x < column * 8; ++x)
      if (const int c = image.at(x, y); c != 0) {
        if (colour != 0 && colour != c) return -1;
        colour = c;
      }
  return colour;
}

// The ten axis numbers at x 0..15, y 221..416: the colours their pixels
// show and how many are lit. Drawn twice with Xor they would vanish.
struct AxisDigits {
  int lit = 0;
  int otherColours = 0;  // lit pixels of any colour but the expected one
};
AxisDigits axisDigits(const IndexedImage& image, int colour) {
  AxisDigits d;
  for (int y = 221; y <= 416; ++y)
    for (int x = 0; x <= 15; ++x)
      if (const int c = image.at(x, y); c != 0) {
        ++d.lit;
        if (c != colour) ++d.otherColours;
      }
  return d;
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

const std::string keyPrompt = "Press [H]elp, [Q]uit, [T]oggle";
const std::string paradeTitle = "Debt Increase in Automobile Equivalents";
// With the built-in figures at noon on 15 March 1993: day index
// 15 + 5 x 30.41666 = 167, debt = 4217332692117 + (43200 + 167 x 86400) x
// 483e9 / 31536000 = 4,438,983,383,787; / 248,709,872 = 17,848.04.
const std::string perCapitaLine = std::string(37, ' ') + "Debt Burden per Capita = $17,848.04";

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
    const ClockRun run = runClock(dir, atNoon,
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
    const ClockRun run = runClock(dir, atNoon, c.script);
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

// Runs the update dialog from the help screen with the answers given, one
// a second from 2 s, then shows the main screen again at the end.
struct Dialog {
  ClockRun run;
  std::vector<std::string> answerTimes;  // the dump taken before each answer
};
Dialog runDialog(const fs::path& dir, const std::vector<std::string>& answers) {
  std::string script = "1 key h\n1.5 key u\n";
  Dialog d;
  int t = 2;
  for (const std::string& a : answers) {
    const std::string at = std::to_string(t);
    d.answerTimes.push_back(at);
    script += at + " text\n";
    if (!a.empty()) script += at + ".1 type " + a + "\n";
    script += at + ".2 screenshot typed" + at + ".png\n" + at + ".3 key enter\n";
    ++t;
  }
  d.answerTimes.push_back(std::to_string(t));
  script += std::to_string(t) + " text\n";
  d.run = runClock(dir, atNoon, script);
  return d;
}

TEST(UpdateDialogRun, AsksTheFourQuestionsAndWritesTheRecord) {
  struct Case {
    const char* what;
    const char* fileBefore;  // nullptr: no file
    std::vector<std::string> answers;
    const char* fileAfter;
    const char* perTaxpayer;  // after the model's new evaluation
  };
  // Debt per taxpayer about 6 s after noon, day index 167: (baseDebt +
  // 14,472,006 s x deficit / 31536000) / taxpayers.
  const Case cases[] = {
      // (4217332692117 + 221,650,7xx,xxx) / 112492216 = 39,460.3x
      {"Enter at every question",
       nullptr,
       {"", "", "", "Y"},
       "483000000000,4217332692117,1.124922E+08\r\n",
       "$39,460."},
      // (4.2e12 + 229,454,4xx,xxx) / 112e6 = 39,548.6x
      {"other figures",
       nullptr,
       {"4200000000000", "500000000000", "112000000", "y"},
       "500000000000,4200000000000,1.12E+08\r\n",
       "$39,548."},
      // Enter and 0 mean the built-in figure, not the one read from the file:
      // (4217332692117 + 3.2) / 112492216 = 37,489.9957.
      {"Enter and 0 after a data file",
       "1,2,3\r\n",
       {"", "7", "0", "y"},
       "7,4217332692117,1.124922E+08\r\n",
       "$37,490.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = freshDirectory("dialog");
    if (c.fileBefore) std::ofstream(dir / "KORVALDT.DAT", std::ios::binary) << c.fileBefore;
    const Dialog d = runDialog(dir, c.answers);
    EXPECT_EQ(d.run.exitStatus, 0) << d.run.err;
    EXPECT_EQ(fileText(dir / "KORVALDT.DAT"), c.fileAfter);

    struct Question {
      std::string label, entryRow;
    };
    const Question questions[] = {
        {"   Enter National Debt [Default = 4217332692117]",
         std::string(32, ' ') + "? " + std::string(13, '_')},
        {"   Enter   Deficit     [Default = 483000000000]",
         std::string(32, ' ') + "? " + std::string(12, '_')},
        {"   Enter   Taxpayers   [Default = 112492218]",
         std::string(32, ' ') + "? " + std::string(9, '_')},
    };
    for (int q = 0; q < 3; ++q) {
      const Rows rows = screenOf(d.run, d.answerTimes[q]);
      EXPECT_EQ(rows[21], questions[q].label) << "question " << q + 1;
      EXPECT_EQ(rows[22], questions[q].entryRow) << "question " << q + 1;
      for (int row = 24; row <= 30; ++row) EXPECT_EQ(rows[row - 1], "") << "row " << row;
    }
    // Yellow throughout, the echo of the typing included.
    struct Cell {
      int row, column;
    };
    // The label, the "?" and the first typed character or underscore.
    const Cell figureCells[] = {{22, 4}, {23, 33}, {23, 35}};
    const Cell saveCells[] = {{22, 4}, {22, 49}, {22, 51}};
    for (int q = 0; q < 4; ++q) {
      const IndexedImage typed = shot(dir / ("typed" + d.answerTimes[q] + ".png"));
      for (const Cell& cell : q < 3 ? figureCells : saveCells)
        EXPECT_EQ(cellColour(typed, cell.row, cell.column), 14)
            << "question " << q + 1 << ", row " << cell.row << ", column " << cell.column;
    }
    const Rows save = screenOf(d.run, d.answerTimes[3]);
    EXPECT_EQ(save[21], "   Save new data to KORVALDT.DAT file ? [Y or N]?");
    EXPECT_EQ(save[22], "");

    const Rows back = screenOf(d.run, d.answerTimes[4]);
    EXPECT_EQ(back[29], keyPrompt);
    const std::string perTaxpayer = c.perTaxpayer;
    EXPECT_EQ(back[11].substr(11, perTaxpayer.size()), perTaxpayer) << back[11];
    EXPECT_EQ(back[24].substr(0, 63), perCapitaLine.substr(0, 63));
    for (int row : {21, 22, 23, 24, 26, 27}) EXPECT_EQ(back[row - 1], "") << "row " << row;
    fs::remove_all(dir);
  }
}

TEST(UpdateDialogRun, RefusedEntriesAreAskedAgainBelow) {
  const std::string entryRow = std::string(32, ' ') + "? ";
  struct Case {
    const char* what;
    std::vector<std::string> answers;  // the last is the one refused
    std::vector<std::string> rows22to29;
  };
  const Case cases[] = {
      {"letters after digits",
       {"12abc"},
       {"   Enter National Debt [Default = 4217332692117]", entryRow + "12abc________", "",
        "Redo from start", "?", "", "", ""}},
      {"a second item",
       {"1,2"},
       {"   Enter National Debt [Default = 4217332692117]", entryRow + "1,2__________", "",
        "Redo from start", "?", "", "", ""}},
      // 1E39 fits a double: the debt takes it, the taxpayers cannot.
      {"1E39 taxpayers",
       {"1E39", "", "1E39"},
       {"   Enter   Taxpayers   [Default = 112492218]", entryRow + "1E39_____", "", "Overflow",
        "Redo from start", "?", "", ""}},
      {"y,n to the save question",
       {"", "", "", "y,n"},
       {"   Save new data to KORVALDT.DAT file ? [Y or N]? y,n", "", "Redo from start",
        "Save new data to KORVALDT.DAT file ? [Y or N]?", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = freshDirectory("refusal");
    const Dialog d = runDialog(dir, c.answers);
    EXPECT_EQ(d.run.exitStatus, 0) << d.run.err;
    const Rows rows = screenOf(d.run, d.answerTimes.back());
    for (int k = 0; k < 8; ++k) EXPECT_EQ(rows[21 + k], c.rows22to29[k]) << "row " << 22 + k;
    EXPECT_FALSE(fs::exists(dir / "KORVALDT.DAT"));
    fs::remove_all(dir);
  }
}

TEST(UpdateDialogRun, RepeatedRefusalsScrollTheWholeTextArea) {
  // Each refusal asks again three rows on; the third, typed on row 29,
  // scrolls the text area three rows, the top of the screen with it.
  const fs::path dir = freshDirectory("scroll");
  const Dialog d = runDialog(dir, {"abc", "abc", "abc", ""});
  EXPECT_EQ(d.run.exitStatus, 0) << d.run.err;
  const Rows rows = screenOf(d.run, d.answerTimes[3]);
  const Rows rows19to29 = {"   Enter National Debt [Default = 4217332692117]",
                           std::string(32, ' ') + "? abc" + std::string(10, '_'),
                           "",
                           "Redo from start",
                           "? abc",
                           "",
                           "Redo from start",
                           "? abc",
                           "",
                           "Redo from start",
                           "?"};
  for (int k = 0; k < 11; ++k) EXPECT_EQ(rows[18 + k], rows19to29[k]) << "row " << 19 + k;
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[2].substr(0, 8), "      $4") << "the debt from row 6: " << rows[2];
  // Accepted at last: the next question on its own rows.
  const Rows next = screenOf(d.run, d.answerTimes[4]);
  EXPECT_EQ(next[21], "   Enter   Deficit     [Default = 483000000000]");
  EXPECT_EQ(next[24], "");
  fs::remove_all(dir);
}

TEST(UpdateDialogRun, OnlyYSavesWithBlanksAroundIt) {
  const std::string previous = "1,2,3\r\n";
  const std::string saved = "483000000000,4217332692117,1.124922E+08\r\n";
  struct Case {
    std::vector<std::string> saveAnswers;  // the first ones refused
    std::string fileAfter;
  };
  const Case cases[] = {
      {{"  y  "}, saved}, {{"Y"}, saved},    {{"y,n", "y"}, saved}, {{"yes"}, previous},
      {{"n"}, previous},  {{"N"}, previous}, {{""}, previous},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.saveAnswers.front() + "\"");
    const fs::path dir = freshDirectory("save");
    std::ofstream(dir / "KORVALDT.DAT", std::ios::binary) << previous;
    std::vector<std::string> answers = {"", "", ""};
    answers.insert(answers.end(), c.saveAnswers.begin(), c.saveAnswers.end());
    const Dialog d = runDialog(dir, answers);
    EXPECT_EQ(d.run.exitStatus, 0) << d.run.err;
    EXPECT_EQ(fileText(dir / "KORVALDT.DAT"), c.fileAfter);
    EXPECT_EQ(screenOf(d.run, d.answerTimes.back())[29], keyPrompt);
    fs::remove_all(dir);
  }
}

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
    const ClockRun run = runClock(dir, atNoon, script);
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
    const ClockRun run = runClock(dir, atNoon,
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
