#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_screens.h"

namespace dc::test {
namespace {

namespace fs = std::filesystem;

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
  d.run = runHeadless(dir, script);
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

}  // namespace
}  // namespace dc::test
