#include "platform/arc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <utility>

#include "platform/run_time_error.h"
#include "support/graphics_screen.h"

namespace dc {
namespace {

using test::graphicsScreen;
using test::litPixels;
using test::Pixels;

// Lit pixels in the part of the screen given by the predicate.
template <typename Where>
int litWhere(const Screen& screen, Where where) {
  int count = 0;
  for (auto [x, y] : litPixels(screen)) count += where(x, y) ? 1 : 0;
  return count;
}

constexpr double pi = std::numbers::pi;

TEST(ArcShape, HalfAxesFollowTheAspectIn256ths) {
  struct AxisCase {
    double radius;
    std::optional<double> aspect;
    int halfWidth, halfHeight;
  };
  const AxisCase cases[] = {
      {120, 0.28, 120, 34},    {34, 0.18, 34, 6}, {27, 0.26, 27, 7}, {80, 0.2, 80, 16},
      {5, std::nullopt, 5, 5}, {40, 1.0, 40, 40}, {40, 2.0, 20, 40}, {4.6, std::nullopt, 5, 5},
  };
  const int cx = 320, cy = 240;
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "radius " << c.radius << " aspect " << c.aspect.value_or(-1));
    auto screen = graphicsScreen();
    drawArc(*screen, cx, cy, c.radius, Colour::Yellow, std::nullopt, std::nullopt, c.aspect);
    const Pixels lit = litPixels(*screen);
    ASSERT_FALSE(lit.empty());
    int left = screenWidth, right = -1, top = screenHeight, bottom = -1;
    for (auto [x, y] : lit) {
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      // The trace is symmetric about both axes through the centre.
      EXPECT_TRUE(lit.count({2 * cx - x, y}) && lit.count({x, 2 * cy - y}))
          << "(" << x << ", " << y << ")";
    }
    EXPECT_EQ(left, cx - c.halfWidth);
    EXPECT_EQ(right, cx + c.halfWidth);
    EXPECT_EQ(top, cy - c.halfHeight);
    EXPECT_EQ(bottom, cy + c.halfHeight);
    EXPECT_EQ(screen->lastPointX, cx);
    EXPECT_EQ(screen->lastPointY, cy);
  }
}

TEST(ArcShape, SmallCirclesTraceExactPixels) {
  auto screen = graphicsScreen();
  drawArc(*screen, 10, 10, 2, Colour::White);
  drawArc(*screen, 30, 30, 0, Colour::White);
  Pixels expected{{30, 30}};
  for (auto [dx, dy] : {std::pair{2, 0}, {2, 1}, {1, 2}, {0, 2}}) {
    for (int sx : {-1, 1}) {
      for (int sy : {-1, 1}) expected.insert({10 + sx * dx, 10 + sy * dy});
    }
  }
  EXPECT_EQ(litPixels(*screen), expected);
}

TEST(ArcAngles, StartAboveEndRunsThroughZero) {
  // Ring 1 of the house view: everything but its lower right quarter, bar a
  // few pixels just right of the lowest point (4.77 is a little past 3 pi / 2).
  const int cx = 422, cy = 154;
  auto screen = graphicsScreen();
  drawArc(*screen, cx, cy, 120, Colour::LightBlue, 6.28, 4.77, 0.28);
  EXPECT_EQ(litWhere(*screen, [&](int x, int y) { return x > cx + 7 && y > cy; }), 0);
  EXPECT_GT(litWhere(*screen, [&](int x, int y) { return x > cx && y < cy; }), 0);
  EXPECT_GT(litWhere(*screen, [&](int x, int y) { return x < cx && y < cy; }), 0);
  EXPECT_GT(litWhere(*screen, [&](int x, int y) { return x < cx && y > cy; }), 0);
  EXPECT_EQ(screen->pixel(cx + 120, cy), 9);
  EXPECT_EQ(screen->pixel(cx, cy + 34), 9);
}

TEST(ArcAngles, InnerRingsLeaveTheirTopGapOpen) {
  struct RingCase {
    int16_t cy;
    double start, end;
  };
  const RingCase rings[] = {
      {174, 2.05, 1.17}, {178, 2.1, 1.14}, {182, 2.12, 1.12}, {186, 2.13, 1.1}};
  const int cx = 392;
  for (const RingCase& ring : rings) {
    SCOPED_TRACE(testing::Message() << "start " << ring.start << " end " << ring.end);
    auto screen = graphicsScreen();
    drawArc(*screen, cx, ring.cy, 80, Colour::LightBlue, ring.start, ring.end, 0.2);
    // The gap spans x = cx + 80 cos(angle) between the two angles.
    const int gapLeft = cx + static_cast<int>(80 * std::cos(ring.start)) + 2;
    const int gapRight = cx + static_cast<int>(80 * std::cos(ring.end)) - 2;
    auto above = [&](int lo, int hi) {
      return litWhere(*screen, [&](int x, int y) { return y < ring.cy && x >= lo && x <= hi; });
    };
    EXPECT_EQ(above(gapLeft, gapRight), 0);
    EXPECT_GT(above(gapLeft - 8, gapLeft - 3), 0);
    EXPECT_GT(above(gapRight + 3, gapRight + 8), 0);
    EXPECT_EQ(screen->pixel(cx, ring.cy + 16), 9);
  }
}

TEST(ArcAngles, StartAndEndSelectTheTracedPoints) {
  struct SelectCase {
    const char* name;
    std::optional<double> start, end;
    bool right, top, left, bottom;
  };
  const SelectCase cases[] = {
      {"first quarter", 0.0, pi / 2, true, true, false, false},
      {"only an end", std::nullopt, pi / 2, true, true, false, false},
      {"only a start", 3 * pi / 2, std::nullopt, true, false, false, true},
      {"right half through zero", 3 * pi / 2, pi / 2, true, true, false, true},
      {"ring 6", 2.7, 5.0, false, false, true, true},
      {"full turn accepted", 0.0, 6.2831855, true, true, true, true},
  };
  const int cx = 200, cy = 200, r = 40;
  for (const SelectCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = graphicsScreen();
    drawArc(*screen, cx, cy, r, Colour::LightRed, c.start, c.end);
    EXPECT_EQ(screen->pixel(cx + r, cy) != 0, c.right);
    EXPECT_EQ(screen->pixel(cx, cy - r) != 0, c.top);
    EXPECT_EQ(screen->pixel(cx - r, cy) != 0, c.left);
    EXPECT_EQ(screen->pixel(cx, cy + r) != 0, c.bottom);
    EXPECT_EQ(screen->pixel(cx, cy), 0);
  }
}

TEST(ArcAngles, NegativeAngleAddsASpokeFromTheCentre) {
  auto screen = graphicsScreen();
  drawArc(*screen, 100, 100, 20, Colour::Magenta, -pi / 2, pi);
  for (int y = 80; y <= 100; ++y) EXPECT_EQ(screen->pixel(100, y), 5) << "y " << y;
  EXPECT_EQ(screen->pixel(90, 100), 0);
  EXPECT_EQ(screen->pixel(80, 100), 5);
  EXPECT_EQ(screen->pixel(120, 100), 0);
  EXPECT_EQ(screen->lastPointX, 100);
  EXPECT_EQ(screen->lastPointY, 100);
}

TEST(ArcShape, ClipsAtTheScreenEdges) {
  auto screen = graphicsScreen();
  drawArc(*screen, 0, 0, 10, Colour::LightGrey);
  drawArc(*screen, -100, 240, 10, Colour::LightGrey);
  const Pixels lit = litPixels(*screen);
  EXPECT_TRUE(lit.count({10, 0}) && lit.count({0, 10}));
  for (auto [x, y] : lit) EXPECT_LE(x * x + y * y, 11 * 11);
}

TEST(ArcErrors, RaiseAndDrawNothing) {
  struct ErrorCase {
    const char* name;
    bool graphicsMode;
    double radius;
    int colour;
    std::optional<double> start, end;
    int error;
  };
  const ErrorCase cases[] = {
      {"text mode", false, 10, 4, std::nullopt, std::nullopt, err::IllegalFunctionCall},
      {"colour below -1", true, 10, -2, std::nullopt, std::nullopt, err::IllegalFunctionCall},
      {"negative radius", true, -1, 4, std::nullopt, std::nullopt, err::IllegalFunctionCall},
      {"start beyond 2 pi", true, 10, 4, 6.3, 1.0, err::IllegalFunctionCall},
      {"end beyond -2 pi", true, 10, 4, 1.0, -6.3, err::IllegalFunctionCall},
      {"radius rounds to 32768", true, 32767.5, 4, std::nullopt, std::nullopt, err::Overflow},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = std::make_unique<Screen>();
    screen->graphicsMode = c.graphicsMode;
    try {
      drawArc(*screen, 100, 100, c.radius, static_cast<Colour>(c.colour), c.start, c.end);
      ADD_FAILURE() << "no error raised";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.number, c.error);
    }
    EXPECT_TRUE(litPixels(*screen).empty());
  }
}

}  // namespace
}  // namespace dc
