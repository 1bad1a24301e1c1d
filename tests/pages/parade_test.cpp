#include "pages/parade.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/start_up.h"
#include "platform/clock.h"
#include "platform/image_block.h"
#include "platform/text_output.h"
#include "program/debt_model.h"
#include "program/program.h"
#include "support/test_machine.h"
#include "views/frames.h"
#include "views/sprites.h"

namespace dc {
namespace {

constexpr double defaultIncrement = 483'000'000'000.0 / 31'536'000 * static_cast<double>(0.11f);

// The panel as the main screen leaves it, with the sprites of a first start.
struct Parade : ::testing::Test {
  std::unique_ptr<test::TestMachine> t;
  std::unique_ptr<Program> program;

  void start(const std::string& clock) {
    t = std::make_unique<test::TestMachine>(clock);
    program = std::make_unique<Program>(*t->machine);
    Screen& screen = t->screen();
    setDisplayMode(screen);
    setTextColour(screen, Colour::LightGreen);
    prepareCarSprites(*program);
    drawPanelFrame(screen);
    setTextColour(screen, Colour::Yellow);
    ParadeState& parade = program->state.parade;
    parade.carRowY = 68;
    parade.carX = 263;
    parade.paradeStart = secondsSinceMidnight(*t->machine);
    DebtState& debt = program->state.debt;
    debt.debt = 4'438'983'385'472.21;
    debt.tickIncrement = defaultIncrement;
  }
  void SetUp() override { start("1993-03-15 12:00:00"); }
  Screen& screen() { return t->screen(); }
  ParadeState& parade() { return program->state.parade; }
};

struct Slot {
  int x, y;
};
Slot slotOf(int k) { return {263 + 90 * (k % 4), 68 + 50 * (k / 4)}; }

// A car sprite's pixel (x, y), as drawn on black.
std::unique_ptr<Screen> spriteOnBlack(std::span<const uint16_t> sprite) {
  auto s = std::make_unique<Screen>();
  s->graphicsMode = true;
  drawBlock(*s, 0, 0, sprite, RasterAction::Xor);
  return s;
}

TEST_F(Parade, CarsFillTheSlotsInOrderInXorColoursAndTheNextCycleEmptiesThePanel) {
  std::set<int> typesSeen;
  auto before = std::make_unique<Screen>();
  for (int car = 0; car < 41; ++car) {
    const int k = car % 20;
    const Slot slot = slotOf(k);
    SCOPED_TRACE(::testing::Message()
                 << "car " << car + 1 << " at (" << slot.x << ", " << slot.y << ")");
    *before = screen();
    advanceParade(*program);
    const int type = parade().carType;
    ASSERT_GE(type, 1);
    ASSERT_LE(type, 6);
    typesSeen.insert(type);

    // Every sprite pixel c shows as c XOR 8 over the dark grey interior.
    const auto sprite =
        spriteOnBlack(carSprite(program->state.sprites, static_cast<int16_t>(type)));
    int wrong = 0;
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 73; ++x)
        if (screen().pixel(slot.x + x, slot.y + y) != (sprite->pixel(x, y) ^ 8)) ++wrong;
    EXPECT_EQ(wrong, 0);
    // Named colours: black stays dark grey, wheels turn black, the body and
    // hub as the table of bodies says (cyan to light cyan, brown to yellow...).
    constexpr int bodyShown[] = {0, 11, 14, 15, 15, 10, 1};
    constexpr int hubShown[] = {0, 7, 7, 7, 15, 10, 7};
    EXPECT_TRUE(test::pixelIs(screen(), slot.x, slot.y, 8));
    EXPECT_TRUE(test::pixelIs(screen(), slot.x + 12, slot.y + 12, 0));
    EXPECT_TRUE(test::pixelIs(screen(), slot.x + 28, slot.y + 15, bodyShown[type]));
    EXPECT_TRUE(test::pixelIs(screen(), slot.x + 12, slot.y + 16, hubShown[type]));

    // Nothing else in the panel changes, except that a cycle's first car
    // empties it of the last cycle's cars.
    for (int y = 55; y <= 300; ++y)
      for (int x = 250; x <= 620; ++x) {
        if (x >= slot.x && x < slot.x + 73 && y >= slot.y && y < slot.y + 23) continue;
        const int expected =
            k == 0 && x >= 254 && x <= 616 && y >= 59 && y <= 295 ? 8 : before->pixel(x, y);
        if (screen().pixel(x, y) != expected) {
          ADD_FAILURE() << test::pixelIs(screen(), x, y, expected).message();
          y = 301;
          break;
        }
      }
  }
  EXPECT_EQ(typesSeen.size(), 6u);
  EXPECT_EQ(parade().carCount, 1);
}

// The colour of the first lit pixel of a text cell.
int glyphColour(const Screen& screen, int row, int column) {
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      if (int c = screen.pixel((column - 1) * 8 + x, (row - 1) * 16 + y); c != 0) return c;
  return 0;
}

TEST_F(Parade, StatisticsLinesAfterTheTwentiethCar) {
  struct Case {
    const char* clock;
    float paradeStart;
    const char* row21;  // from column 42, up to the first cell left alone
    const char* row22;  // from column 43
  };
  const Case cases[] = {
      {"1993-03-15 00:00:30", 30 - 19.8f, " 20 Cars in 19 seconds.     x",
       " 3,636 Cars per hour   x"},
      // The clock fell back to 0 at midnight during the cycle.
      {"1993-03-16 00:00:05", 86'390, " 20 Cars in 15 seconds.     x", " 4,800 Cars per hour   x"},
      // Twenty ticks, as with a deficit of zero.
      {"1993-03-15 00:00:30", 30 - 2.2f, " 20 Cars in 2 seconds.     x",
       "32,727 Cars per hour   x"},
      {"1993-03-15 23:59:59", 0, " 20 Cars in 86399 seconds.     x", "     0 Cars per hour   x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    start(c.clock);
    // A longer text of an earlier cycle is overwritten as far as the blanks reach.
    for (int row : {21, 22}) {
      moveCursor(screen(), row, 42);
      printText(screen(), std::string(37, 'x'), PrintEnd::EndLine);
    }
    parade().paradeStart = c.paradeStart;
    parade().carCount = 19;
    parade().carX = 533;
    parade().carRowY = 268;
    advanceParade(*program);
    EXPECT_TRUE(test::textAt(screen(), 21, 42, c.row21));
    EXPECT_TRUE(test::textAt(screen(), 22, 43, c.row22));
    EXPECT_EQ(parade().carCount, 0);
    EXPECT_EQ(parade().carX, 263);
    EXPECT_EQ(parade().carRowY, 68);
    EXPECT_EQ(parade().paradeStart, secondsSinceMidnight(*t->machine));
    // In yellow, the loop's colour: the glyph of the "2" of the count.
    EXPECT_EQ(glyphColour(screen(), 21, 43), 14);
  }
}

// The clock loop's test on each tick: a car when debt has passed nextCarDebt.
int ticksBetweenCars(Program& program) {
  DebtState& debt = program.state.debt;
  advanceParade(program);
  for (int ticks = 1; ticks <= 100; ++ticks) {
    debt.debt += debt.tickIncrement;
    if (debt.debt > debt.nextCarDebt) return ticks;
  }
  return 0;
}

TEST_F(Parade, NineIncrementsOfDebtPerCar) {
  struct Case {
    double increment;
    int ticks;
  };
  // Below an eighth of a dollar, zero and negative increments included, a car
  // comes on every tick.
  const Case cases[] = {
      {defaultIncrement, 9}, {1, 9}, {0.5, 8}, {0.125, 2}, {0.1, 1}, {0, 1}, {-5, 1}};
  for (const Case& c : cases) {
    program->state.debt.tickIncrement = c.increment;
    EXPECT_EQ(ticksBetweenCars(*program), c.ticks) << "increment " << c.increment;
    EXPECT_EQ(ticksBetweenCars(*program), c.ticks) << "increment " << c.increment;
  }
}

TEST_F(Parade, WithoutDeficitTwentyCarsTakeTwentyTicks) {
  start("1993-03-15 00:00:30");
  DebtState& debt = program->state.debt;
  debt.tickIncrement = 0;
  debt.nextCarDebt = debt.debt - 1;  // a car is due
  Machine& machine = *t->machine;
  for (int tick = 0; tick < 20; ++tick) {
    machine.idle();  // a tick every two clock steps
    machine.idle();
    ASSERT_GT(debt.debt, debt.nextCarDebt) << "tick " << tick + 1;
    advanceParade(*program);
  }
  // Step 40 reads 2.19 s after step 0: floor(40 * 65536 / 1193180 * 100) = 219.
  EXPECT_TRUE(test::textAt(screen(), 21, 42, " 20 Cars in 2 seconds.     "));
  EXPECT_TRUE(test::textAt(screen(), 22, 43, "32,876 Cars per hour   "));
}

// The whole program on a headless machine, run until the script ends.
struct ParadeRun : ::testing::Test {
  std::unique_ptr<test::TestMachine> t;
  void run(const std::string& clock, const std::string& script) {
    t = std::make_unique<test::TestMachine>(clock, script);
    ASSERT_GT(startUp(*t->machine).ticks, 0);
  }
  const Screen& screen() { return t->screen(); }
  // A car's left wheel is black at the same place in every sprite.
  bool carAt(int k) { return screen().pixel(slotOf(k).x + 12, slotOf(k).y + 12) == 0; }
  int carsShown() {
    int n = 0;
    for (int k = 0; k < 20; ++k) n += carAt(k);
    return n;
  }
};

TEST_F(ParadeRun, TheFirstCarComesOnTheNinthTick) {
  // Tick k falls on clock step 2k - 1; step 15 (tick 8) is 0.82 s after the
  // entry, step 17 (tick 9) 0.93 s.
  run("1993-03-15 12:00:00", "0.9 end");
  EXPECT_EQ(carsShown(), 0);
  run("1993-03-15 12:00:00", "0.95 end");
  EXPECT_EQ(carsShown(), 1);
  EXPECT_TRUE(carAt(0));
}

TEST_F(ParadeRun, ToggledAwayAndBackACycleStartsAfreshAtTheFirstSlot) {
  // Five cars by 5 s (ticks 9 to 45). T is read on tick 47; the house view's
  // animation holds the loop for 4.6 s, and the second T, waiting in the
  // buffer, is read on the tick after it. The panel comes back empty, and the
  // car due on tick 54 goes into the first slot.
  run("1993-03-15 12:00:00", "5 key t\n5.3 key t\n11 end");
  EXPECT_EQ(carsShown(), 1);
  EXPECT_TRUE(carAt(0));
  EXPECT_TRUE(test::areaIs(screen(), 353, 68, 616, 295, 8));
  EXPECT_TRUE(test::textAt(screen(), 3, 35, "Debt Increase in Automobile Equivalents"));
}

TEST_F(ParadeRun, ACycleAcrossMidnight) {
  // The entry reads 86,390.00. For the first 0.3 s of the day the loop holds
  // the next tick 0.1 s ahead of the clock: tick 92 comes at step 189, not
  // 183, so the twentieth car (tick 180) comes at step 365, which reads
  // 10.04 s past midnight (floor(365 * 65536 / 1193180 * 100) = 2004 hundredths
  // after the entry). The cycle took 20.04 s: 72,000 / 20.04 = 3,592.8.
  run("1993-03-15 23:59:50", "20.5 end");
  EXPECT_TRUE(test::textAt(screen(), 21, 42, " 20 Cars in 20 seconds.     "));
  EXPECT_TRUE(test::textAt(screen(), 22, 43, " 3,592 Cars per hour   "));
  EXPECT_EQ(carsShown(), 20);
}

}  // namespace
}  // namespace dc
