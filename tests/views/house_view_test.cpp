#include "views/house_view.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"
#include "hosts/headless/headless_host.h"
#include "hosts/system/posix/posix_console.h"
#include "hosts/system/posix/posix_file_system.h"
#include "platform/conversions.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/rect.h"
#include "platform/text_output.h"
#include "program/program.h"
#include "support/house_view_texts.h"
#include "support/test_machine.h"
#include "views/earth_picture.h"

namespace dc {
namespace {

// Row 50 of the picture, the one the watcher looks for.
constexpr const char* pictureRow50 =
    "00001456666666666661111111111101111111111133111212013551112a22222266292252266622b6268a55d23214"
    "100000";

int hexDigit(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// A headless host that, after every idle, notes which of the 21 animation
// positions (300 + 2k, 100 + 2k) shows the Earth: k, or -1 for none.
class WatchingHost final : public Host {
 public:
  explicit WatchingHost(HeadlessHost& inner) : inner_(inner) {}
  void start(const Screen& screen, KeyboardBuffer& keyboard) override {
    inner_.start(screen, keyboard);
  }
  LocalTime now(const Screen& screen, KeyboardBuffer& keyboard) override {
    return inner_.now(screen, keyboard);
  }
  void idle(Screen& screen, KeyboardBuffer& keyboard) override {
    inner_.idle(screen, keyboard);
    positions.push_back(earthPosition(screen));
  }
  void pollInput(KeyboardBuffer&) override {}
  bool endRequested() const override { return inner_.endRequested(); }
  void present(Screen&) override {}

  std::vector<int> positions;

 private:
  // Stars may lie under the picture: a pixel shows its colour or 15 XOR it.
  static int earthPosition(const Screen& screen) {
    for (int k = 0; k <= 20; ++k) {
      bool match = true;
      for (int x = 0; x < 100 && match; ++x) {
        const int c = hexDigit(pictureRow50[x]);
        const int s = screen.pixel(300 + 2 * k + x, 150 + 2 * k);
        match = s == c || s == (c ^ 15);
      }
      if (match) return k;
    }
    return -1;
  }
  HeadlessHost& inner_;
};

// The view drawn once for the debt of 15 March 1993 at noon with the built-in
// figures (44 million homes, 840,716.55 miles, 33 times round, 636 days).
struct HouseView : ::testing::Test {
  std::ostringstream out, err;
  std::unique_ptr<HeadlessHost> headless;
  PosixConsole console;
  PosixFileSystem files;
  std::unique_ptr<WatchingHost> watcher;
  std::unique_ptr<Machine> machine;
  std::unique_ptr<Program> program;
  std::array<std::array<bool, 640>, 480> star{};

  void show(const std::string& clock, const std::string& script = "") {
    std::string error;
    std::istringstream in(script + "\n1000000 end\n");
    headless = std::make_unique<HeadlessHost>(
        RunOptions{.clockStart = parseClockText(clock), .script = *parseScript(in, "test", error)},
        out, err);
    watcher = std::make_unique<WatchingHost>(*headless);
    machine = std::make_unique<Machine>(*watcher, console, files);
    program = std::make_unique<Program>(*machine);
    setDisplayMode(screen());
    loadEarthPicture(*program);
    program->state.debt.debt = 4'438'983'377'048.51;
    setTextColour(screen(), Colour::Yellow);
    // Where the stars go: the generator's next 400 numbers, x then y.
    RandomGenerator next = machine->random;
    for (int i = 0; i < 200; ++i) {
      const int x = static_cast<int>(std::floor(randomUnit(next) * 361.0f)) + 254;
      const int y = static_cast<int>(std::floor(randomUnit(next) * 236.0f)) + 59;
      star[y][x] = true;
    }
    showHouseView(*program);
  }
  void SetUp() override { show("1993-03-15 12:00:00", "1 key x\n2 key t\n"); }

  Screen& screen() { return machine->screen; }
  int pictureColour(int x, int y) const {
    const auto& words = program->state.earth.earthPicture.words;
    int colour = 0;
    for (int plane = 0; plane < 4; ++plane) {
      const size_t at = 4 + (static_cast<size_t>(y) * 4 + plane) * 13 + x / 8;
      colour |= ((words[at / 2] >> (at % 2 * 8 + 7 - x % 8)) & 1) << plane;
    }
    return colour;
  }
  // What the panel shows at (x, y) with the Earth at rest, before the rings.
  int starfieldWithEarth(int x, int y) const {
    const int sky = star[y][x] ? 15 : 0;
    const bool earth = x >= 340 && x < 440 && y >= 140 && y < 240;
    return earth ? sky ^ pictureColour(x - 340, y - 140) : sky;
  }
  bool ringColourNear(int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (screen().pixel(x + dx, y + dy) == 9) return true;
    return false;
  }
};

// Position k shown for `idles` idles, for every k from 0 to 20.
std::vector<int> shownFor(const std::array<int, 21>& idles) {
  std::vector<int> positions;
  for (int k = 0; k <= 20; ++k) positions.insert(positions.end(), idles[k], k);
  return positions;
}

TEST_F(HouseView, EarthMovesThroughItsPositionsForFourClockStepsEach) {
  // Four clock steps (0.22 s) are the first to reach 0.2 s.
  std::array<int, 21> idles;
  idles.fill(4);
  EXPECT_EQ(watcher->positions, shownFor(idles));
}

TEST_F(HouseView, MidnightEndsThatStepsWaitAtTheFirstSmallerReading) {
  show("1993-03-15 23:59:58", "10 end");  // a missed midnight would wait for ever
  // The tenth wait starts at 23:59:59.97; the next reading is 00:00:00.03.
  std::array<int, 21> idles;
  idles.fill(4);
  idles[9] = 1;
  EXPECT_EQ(watcher->positions, shownFor(idles));
  // The picture still comes to rest at (340, 140): its first sky row is row 5.
  for (int x = 0; x < 100; ++x)
    ASSERT_TRUE(test::pixelIs(screen(), 340 + x, 145, starfieldWithEarth(340 + x, 145)));
}

// Where nothing is drawn after the animation the panel shows exactly the
// stars as placed and the picture at rest, Xor over the stars: above and
// below the rings, where earlier positions were erased, and picture rows no
// ring crosses.
TEST_F(HouseView, StarsAsPlacedAndTheEarthAtRestOverThem) {
  const Rect areas[] = {
      {254, 59, 616, 79},    // above the rings and the chimney
      {254, 240, 616, 295},  // below everything
      {345, 100, 420, 119},  // where the first positions stood, over ring 1
      {340, 140, 439, 157},  // the picture above rings 2 to 5
      {340, 203, 439, 220},  // the picture between ring 5 and ring 6
  };
  int starsSeen = 0;
  for (const Rect& a : areas) {
    for (int y = a.y1; y <= a.y2; ++y) {
      for (int x = a.x1; x <= a.x2; ++x) {
        ASSERT_TRUE(test::pixelIs(screen(), x, y, starfieldWithEarth(x, y)));
        starsSeen += star[y][x];
      }
    }
  }
  EXPECT_GT(starsSeen, 20);
  EXPECT_TRUE(test::areaIs(screen(), 250, 55, 253, 300, 3));  // the cyan frame stays
}

TEST_F(HouseView, RingsHaveTheirGaps) {
  struct Ellipse {
    int cx, cy, rx, ry;
  };
  // Half-axes as the arcs come out: 120 x 34 and 80 x 16.
  const Ellipse ellipses[] = {{422, 154, 120, 34}, {392, 174, 80, 16}, {392, 178, 80, 16},
                              {392, 182, 80, 16},  {392, 186, 80, 16}, {422, 199, 120, 34}};
  struct Sample {
    int ring;
    double angle;
    bool drawn;
  };
  const Sample samples[] = {
      {1, 1.0, true},   {1, 3.5, true},  {1, 5.2, false},  {1, 5.4, false},  {1, 5.5, false},
      {2, 0.0, true},   {2, 4.71, true}, {2, 1.57, false}, {3, 1.57, false}, {4, 1.57, false},
      {5, 1.57, false}, {5, 1.3, false}, {5, 0.9, true},   {6, 3.2, true},   {6, 4.0, true},
      {6, 0.0, false},  {6, 1.0, false}, {6, 5.5, false},
  };
  for (const Sample& s : samples) {
    SCOPED_TRACE(::testing::Message() << "ring " << s.ring << " at angle " << s.angle);
    const Ellipse& e = ellipses[s.ring - 1];
    const int x = static_cast<int>(std::lround(e.cx + e.rx * std::cos(s.angle)));
    const int y = static_cast<int>(std::lround(e.cy - e.ry * std::sin(s.angle)));
    const bool overEarth = x >= 341 && x <= 438 && y >= 141 && y <= 238;
    if (s.drawn) {
      EXPECT_TRUE(ringColourNear(x, y));
    } else if (overEarth) {
      // Behind the picture: the Earth and the stars show, no ring.
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          EXPECT_TRUE(test::pixelIs(screen(), x + dx, y + dy, starfieldWithEarth(x + dx, y + dy)));
    } else {
      EXPECT_FALSE(ringColourNear(x, y));
    }
  }
}

TEST_F(HouseView, HouseOnItsLawnOverRingOne) {
  struct Pixel {
    int x, y, colour;
  };
  const Pixel pixels[] = {
      {480, 155, 10}, {620, 155, 10}, {495, 150, 2}, {610, 150, 2}, {555, 122, 15}, {555, 100, 7},
      {507, 82, 4},   {535, 99, 15},  {529, 103, 1}, {578, 99, 15}, {531, 110, 15}, {535, 110, 1},
      {579, 110, 1},  {515, 130, 7},  {523, 130, 1}, {530, 130, 7}, {565, 130, 1},  {587, 130, 1},
      {595, 130, 7},  {541, 140, 7},  {544, 132, 1}, {545, 146, 4},
  };
  for (const Pixel& p : pixels) EXPECT_TRUE(test::pixelIs(screen(), p.x, p.y, p.colour));
  // Ring 1 runs through here; the fill, bounded by light green only, covers it.
  EXPECT_TRUE(test::areaIs(screen(), 536, 148, 545, 154, 2));
}

TEST_F(HouseView, TextsForTheDebtOfTheMoment) {
  for (const test::HouseViewText& t : test::houseViewTexts)
    EXPECT_TRUE(test::textAt(screen(), t.row, t.column, t.text));
  // In yellow: the "A" of row 22 has glyph pixels of colour 14 only.
  int yellow = 0;
  for (int y = 16 * 21; y < 16 * 22; ++y)
    for (int x = 8 * 36; x < 8 * 37; ++x) {
      ASSERT_TRUE(screen().pixel(x, y) == 0 || screen().pixel(x, y) == 14) << x << ", " << y;
      yellow += screen().pixel(x, y) == 14;
    }
  EXPECT_GT(yellow, 0);
  // Row 27 is y 416 to 431, inside the frame: its bottom edge (y 444 to 446)
  // stays cyan under the row's cells.
  EXPECT_TRUE(test::areaIs(screen(), 261, 444, 612, 446, 3));
}

TEST_F(HouseView, KeysPressedDuringTheAnimationWaitInTheBuffer) {
  EXPECT_EQ(pollKey(*machine), "x");
  EXPECT_EQ(pollKey(*machine), "t");
  EXPECT_EQ(pollKey(*machine), "");
}

}  // namespace
}  // namespace dc
