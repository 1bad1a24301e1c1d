#include "platform/arc.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/conversions.h"
#include "platform/graphics.h"
#include "platform/integer_division.h"
#include "platform/run_time_error.h"

namespace dc {

namespace {

// Single-precision 2 pi: the largest angle magnitude accepted.
constexpr double fullTurn = 6.2831855;

int64_t nearest(double value) { return static_cast<int64_t>(roundHalfEven(value)); }

// Where angle t (0..2 pi) falls along the trace, in the same steps as the
// positions of the traced points: n steps per eighth of the circle.
int64_t positionOf(double t, int64_t r, int64_t n) {
  const int64_t k = static_cast<int64_t>(std::floor(t * 1.2732395));
  const bool sine = k == 0 || k == 3 || k == 4 || k == 7 || k == 8;
  const double f = static_cast<double>(r) * std::fabs(sine ? std::sin(t) : std::cos(t));
  // Step counts and radii are small: the products are exact in a double.
  return nearest(k % 2 == 0 ? static_cast<double>(k * n) + f
                            : static_cast<double>((k + 1) * n) - f);
}

}  // namespace

void drawArc(Screen& screen, int16_t cx, int16_t cy, double radius, Colour colour,
             std::optional<double> start, std::optional<double> end, std::optional<double> aspect) {
  requireGraphicsMode(screen);
  const uint8_t c = drawingColour(screen, colour);
  if (radius < 0) raiseError(err::IllegalFunctionCall);
  if ((start && std::fabs(*start) > fullTurn) || (end && std::fabs(*end) > fullTurn)) {
    raiseError(err::IllegalFunctionCall);
  }
  const double rounded = roundHalfEven(radius);
  if (!(rounded <= 32767.0)) raiseError(err::Overflow);
  const int64_t r = static_cast<int64_t>(rounded);
  const int64_t n = nearest(static_cast<double>(r) * 0.70710677);

  // The shortening factor in 256ths: vertical offsets for an aspect up to 1,
  // horizontal ones above.
  bool shortenX = false;
  int64_t q256 = 256;
  if (aspect) {
    shortenX = *aspect > 1;
    q256 = nearest((shortenX ? 1 / *aspect : *aspect) * 256);
  }
  auto shorten = [q256](int64_t v) { return floorDiv<int64_t>(v * q256 + 128, 256); };
  auto offsetX = [&](int64_t v) { return shortenX ? shorten(v) : v; };
  auto offsetY = [&](int64_t v) { return shortenX ? v : shorten(v); };

  const bool whole = !start && !end;
  const int64_t from = start ? positionOf(std::fabs(*start), r, n) : 0;
  const int64_t to = end ? positionOf(std::fabs(*end), r, n) : std::numeric_limits<int64_t>::max();
  auto selected = [&](int64_t position) {
    if (whole) return true;
    if (from <= to) return position >= from && position <= to;
    return position <= to || position >= from;
  };

  // The spokes of negative angles, from the centre to that end of the arc.
  for (const std::optional<double>& angle : {start, end}) {
    if (!angle || !std::signbit(*angle) || *angle == 0) continue;
    const double t = -*angle;
    const int64_t ox = nearest(static_cast<double>(r) * std::cos(t));
    const int64_t oy = nearest(static_cast<double>(r) * std::sin(t));
    const int64_t ex = ox < 0 ? -offsetX(-ox) : offsetX(ox);
    const int64_t ey = oy < 0 ? -offsetY(-oy) : offsetY(oy);
    drawLine(screen, cx, cy, static_cast<int>(cx + ex), static_cast<int>(cy - ey), colour);
  }
  screen.lastPointX = cx;
  screen.lastPointY = cy;

  const int64_t halfWidth = std::abs(offsetX(r));
  const int64_t halfHeight = std::abs(offsetY(r));
  if (cx + halfWidth < 0 || cx - halfWidth >= screenWidth || cy + halfHeight < 0 ||
      cy - halfHeight >= screenHeight) {
    return;
  }

  auto plot = [&](int64_t x, int64_t y, int64_t position) {
    if (!selected(position)) return;
    if (x < 0 || x >= screenWidth || y < 0 || y >= screenHeight) return;
    screen.setPixel(static_cast<int>(x), static_cast<int>(y), c);
  };

  int64_t m = 0;
  int64_t major = r;
  int64_t d = 1 - r;
  for (;;) {
    const int64_t xMajor = offsetX(major), xMinor = offsetX(m);
    const int64_t yMajor = offsetY(major), yMinor = offsetY(m);
    plot(cx + xMajor, cy - yMinor, m);
    plot(cx + xMinor, cy - yMajor, 2 * n - m);
    plot(cx - xMinor, cy - yMajor, 2 * n + m);
    plot(cx - xMajor, cy - yMinor, 4 * n - m);
    plot(cx - xMajor, cy + yMinor, 4 * n + m);
    plot(cx - xMinor, cy + yMajor, 6 * n - m);
    plot(cx + xMinor, cy + yMajor, 6 * n + m);
    plot(cx + xMajor, cy + yMinor, 8 * n - m);
    if (m >= major) break;
    if (d >= 0) {
      d += 2 - 2 * major;
      --major;
    }
    d += 2 * m + 3;
    ++m;
  }
}

}  // namespace dc
