#include "pages/help_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/control_flow.h"
#include "platform/text_output.h"
#include "program/debt_model.h"
#include "program/program.h"
#include "support/temp_directory.h"
#include "support/test_machine.h"
#include "views/sprites.h"

namespace dc {
namespace {

// The main screen's state as the clock loop leaves it when H is read: the
// sprites of a first start, the built-in figures, yellow text.
struct Help {
  std::unique_ptr<test::TestMachine> t;
  std::unique_ptr<Program> program;

  Help(const std::string& clock, const std::string& script) {
    t = std::make_unique<test::TestMachine>(clock, script);
    program = std::make_unique<Program>(*t->machine);
    setDisplayMode(t->screen());
    setTextColour(t->screen(), Colour::LightGreen);
    prepareDigitSprites(*program);
    setTextColour(t->screen(), Colour::Yellow);
    DebtState& debt = program->state.debt;
    debt.deficit = defaultDeficit;
    debt.baseDebt = defaultBaseDebt;
    debt.taxpayers = defaultTaxpayers;
    debt.tickIncrement = 483'000'000'000.0 / 31'536'000 * static_cast<double>(0.11f);
    debt.perCapita = 17'848.04f;
    program->state.loop.keyText = "h";
  }
};

// The colour of the first lit pixel of a text cell.
int glyphColour(const Screen& screen, int row, int column) {
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      if (int c = screen.pixel((column - 1) * 8 + x, (row - 1) * 16 + y); c != 0) return c;
  return 0;
}

TEST(HelpScreen, TheTimeInHelpIsHandedBackToTheParadeMidnightIncluded) {
  // The key comes at the first clock step at or after its time: 60 s is
  // step 1093, floor(1093 x 6553600 / 1193180) = 6003 hundredths; 10 s is
  // step 183, 1005 hundredths. In single precision 43260.03 is 43260.03125,
  // and past midnight 5.05 - 86395 rounds to -86389.953125.
  struct Case {
    const char* what;
    const char* clock;
    const char* script;
    float paradeStart;
    float helpSeconds, paradeStartAfter;
  };
  const Case cases[] = {
      {"a minute at noon", "1993-03-15 12:00:00", "60 key x", 43'190.0f, 60.03125f, 43'250.03125f},
      // The clock starts again from 0: no correction, paradeStart goes down.
      {"across midnight", "1993-03-15 23:59:55", "10 key x", 86'390.0f, -86'389.953125f, 0.046875f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Help h(c.clock, c.script);
    h.program->state.parade.paradeStart = c.paradeStart;
    showHelpScreen(*h.program);
    EXPECT_EQ(h.program->state.help.helpSeconds, c.helpSeconds);
    EXPECT_EQ(h.program->state.parade.paradeStart, c.paradeStartAfter);
    EXPECT_EQ(h.program->state.help.helpKeyText, "x");
    EXPECT_EQ(h.program->state.loop.keyText, "");
  }
}

TEST(HelpScreen, UAndBInEitherCase) {
  test::TempDirectory dir;
  test::InDirectory inside(dir.path);
  struct Case {
    const char* script;
    bool restarts;
  };
  const Case cases[] = {
      {"1 key u\n2 key enter\n3 key enter\n4 key enter\n5 key n\n5.5 key enter", false},
      {"1 key U\n2 key enter\n3 key enter\n4 key enter\n5 key n\n5.5 key enter", false},
      {"1 key b\n2 key enter", true},
      {"1 key B\n2 key enter", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Help h("1993-03-15 12:00:00", c.script);
    h.program->state.parade.paradeStart = 43'000.0f;
    Screen& screen = h.t->screen();
    if (c.restarts) {
      EXPECT_THROW(showHelpScreen(*h.program), RestartProgram);
      // The background page is left as it is for the restart; nothing of
      // the main screen's tail came after it.
      EXPECT_TRUE(test::textAt(screen, 1, 30, "BACKGROUND DATA"));
      EXPECT_TRUE(test::textAt(screen, 30, 1, "      "));
      EXPECT_EQ(h.program->state.parade.paradeStart, 43'000.0f);
      continue;
    }
    showHelpScreen(*h.program);
    // The dialog printed the per-capita line in light green; the tail
    // prints it again in yellow and leaves yellow in force.
    EXPECT_TRUE(test::textAt(screen, 25, 38, "Debt Burden per Capita = $17,848.0"));
    EXPECT_EQ(glyphColour(screen, 25, 38), 14);
    EXPECT_EQ(glyphColour(screen, 30, 1), 3);
    EXPECT_EQ(screen.textColour, 14);
    EXPECT_GT(h.program->state.parade.paradeStart, 43'005.0f);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "KORVALDT.DAT"));
  }
}

}  // namespace
}  // namespace dc
