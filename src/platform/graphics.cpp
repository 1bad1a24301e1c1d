#include "platform/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/conversions.h"
#include "platform/run_time_error.h"

namespace dc {

namespace {

constexpr int lastColumn = screenWidth - 1;
constexpr int lastRow = screenHeight - 1;

// One line, traced from the end with the smaller x. The minor coordinate
// steps as soon as the exact position has passed a quarter of a pixel, which
// is what the whole-number decision value below encodes. Only the pixels whose
// major coordinate is on the screen are visited, so a far-reaching line costs
// no more than one across the screen.
void traceLine(Screen& screen, int x1, int y1, int x2, int y2, uint8_t colour) {
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int64_t dx = int64_t{x2} - x1;
  const int64_t dy = std::abs(int64_t{y2} - y1);
  const int ySign = y2 < y1 ? -1 : 1;
  const bool xMajor = dx > dy;
  const int64_t major = xMajor ? dx : dy;
  const int64_t minor = xMajor ? dy : dx;

  int64_t kFirst = 0;
  int64_t kLast = major;
  if (xMajor) {
    kFirst = std::max<int64_t>(kFirst, -int64_t{x1});
    kLast = std::min<int64_t>(kLast, lastColumn - int64_t{x1});
  } else if (ySign > 0) {
    kFirst = std::max<int64_t>(kFirst, -int64_t{y1});
    kLast = std::min<int64_t>(kLast, lastRow - int64_t{y1});
  } else {
    kFirst = std::max<int64_t>(kFirst, int64_t{y1} - lastRow);
    kLast = std::min<int64_t>(kLast, y1);
  }
  if (kFirst > kLast) return;

  // Minor offset of pixel k is floor(k * minor / major + 3/4); start the
  // decision value where the trace would have it at kFirst.
  int64_t offset = major == 0 ? 0 : (4 * kFirst * minor + 3 * major) / (4 * major);
  int64_t decision = 4 * minor * (kFirst + 1) - major - 4 * major * offset;
  for (int64_t k = kFirst; k <= kLast; ++k) {
    const int64_t x = xMajor ? x1 + k : x1 + offset;
    const int64_t y = xMajor ? y1 + ySign * offset : y1 + ySign * k;
    if (x >= 0 && x <= lastColumn && y >= 0 && y <= lastRow) {
      screen.setPixel(static_cast<int>(x), static_cast<int>(y), colour);
    }
    if (decision >= 0) {
      ++offset;
      decision += 4 * (minor - major);
    } else {
      decision += 4 * minor;
    }
  }
}

void setLastPoint(Screen& screen, int x, int y) {
  screen.lastPointX = static_cast<int16_t>(x);
  screen.lastPointY = static_cast<int16_t>(y);
}

}  // namespace

void requireGraphicsMode(const Screen& screen) {
  if (!screen.graphicsMode) raiseError(err::IllegalFunctionCall);
}

uint8_t drawingColour(const Screen& screen, Colour colour) {
  if (colour == Colour::Current) return screen.textColour;
  if (colour < Colour::Black || colour > Colour::White) raiseError(err::IllegalFunctionCall);
  return static_cast<uint8_t>(colour);
}

void drawLine(Screen& screen, int x1, int y1, int x2, int y2, Colour colour) {
  requireGraphicsMode(screen);
  const uint8_t c = drawingColour(screen, colour);
  traceLine(screen, x1, y1, x2, y2, c);
  setLastPoint(screen, x2, y2);
}

void drawLineTo(Screen& screen, int x2, int y2, Colour colour) {
  drawLine(screen, screen.lastPointX, screen.lastPointY, x2, y2, colour);
}

// The outline as four edges would draw it; done row by row so an edge that
// lies off the screen costs nothing.
void drawBox(Screen& screen, int x1, int y1, int x2, int y2, Colour colour) {
  requireGraphicsMode(screen);
  const uint8_t c = drawingColour(screen, colour);
  setLastPoint(screen, x2, y2);

  const int left = std::min(x1, x2);
  const int right = std::max(x1, x2);
  const int top = std::min(y1, y2);
  const int bottom = std::max(y1, y2);
  const int xFrom = std::max(left, 0);
  const int xTo = std::min(right, lastColumn);
  const int yFrom = std::max(top, 0);
  const int yTo = std::min(bottom, lastRow);
  if (xFrom > xTo || yFrom > yTo) return;

  for (int y = yFrom; y <= yTo; ++y) {
    uint8_t* row = screen.rowForWrite(y);
    if (y == top || y == bottom) {
      std::memset(row + xFrom, c, static_cast<size_t>(xTo - xFrom + 1));
    } else {
      if (left == xFrom) row[left] = c;
      if (right == xTo) row[right] = c;
    }
  }
  screen.markRows(yFrom, yTo);
}

void fillBox(Screen& screen, int x1, int y1, int x2, int y2, Colour colour) {
  requireGraphicsMode(screen);
  const uint8_t c = drawingColour(screen, colour);
  setLastPoint(screen, x2, y2);

  const int xFrom = std::max(std::min(x1, x2), 0);
  const int xTo = std::min(std::max(x1, x2), lastColumn);
  const int yFrom = std::max(std::min(y1, y2), 0);
  const int yTo = std::min(std::max(y1, y2), lastRow);
  if (xFrom > xTo || yFrom > yTo) return;

  for (int y = yFrom; y <= yTo; ++y) {
    std::memset(screen.rowForWrite(y) + xFrom, c, static_cast<size_t>(xTo - xFrom + 1));
  }
  screen.markRows(yFrom, yTo);
}

void plotPoint(Screen& screen, int x, int y, Colour colour) {
  requireGraphicsMode(screen);
  const uint8_t c = drawingColour(screen, colour);
  setLastPoint(screen, x, y);
  if (screen.onScreen(x, y)) screen.setPixel(x, y, c);
}

int16_t pixelCoordinate(double value) {
  const double rounded = roundHalfEven(value);
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) raiseError(err::Overflow);
  return static_cast<int16_t>(rounded);
}

}  // namespace dc
