#include "platform/flood_fill.h"

#include <algorithm>
#include <vector>

#include "platform/graphics.h"

namespace dc {

namespace {

// A run of pixels x1..x2 on row y - dy already filled; row y is to be scanned
// over it and beyond.
struct Span {
  int16_t x1, x2, y, dy;
};

// The pixels of the region still to fill. Filled pixels are remembered apart
// from their colour, so a region that already holds some of the fill colour
// is still crossed and no pixel is visited twice.
class Region {
 public:
  Region(Screen& screen, uint8_t fill, uint8_t border)
      : screen_(screen),
        fill_(fill),
        border_(border),
        filled_(static_cast<size_t>(screenWidth) * screenHeight, false) {}

  bool open(int x, int y) const {
    return x >= 0 && x < screenWidth && !filled_[index(x, y)] && screen_.pixel(x, y) != border_;
  }
  void take(int x, int y) {
    filled_[index(x, y)] = true;
    screen_.rowForWrite(y)[x] = fill_;
    top_ = std::min(top_, y);
    bottom_ = std::max(bottom_, y);
  }
  void markTouchedRows() {
    if (top_ <= bottom_) screen_.markRows(top_, bottom_);
  }

 private:
  static size_t index(int x, int y) { return static_cast<size_t>(y) * screenWidth + x; }

  Screen& screen_;
  uint8_t fill_;
  uint8_t border_;
  std::vector<bool> filled_;
  int top_ = screenHeight;
  int bottom_ = -1;
};

}  // namespace

// Span fill: each popped span fills whole runs of its row and pushes the rows
// above and below them. Every push belongs to a run it filled, so the stack
// stays a few entries per run, even for the whole screen; nothing recurses.
void floodFill(Screen& screen, int16_t x, int16_t y, Colour fillColour, Colour borderColour) {
  requireGraphicsMode(screen);
  const uint8_t fill = drawingColour(screen, fillColour);
  const uint8_t border =
      borderColour == Colour::Current ? fill : drawingColour(screen, borderColour);
  screen.lastPointX = x;
  screen.lastPointY = y;
  if (!screen.onScreen(x, y) || screen.pixel(x, y) == border) return;

  Region region(screen, fill, border);
  std::vector<Span> pending;
  pending.reserve(256);
  pending.push_back({x, x, y, 1});
  pending.push_back({x, x, static_cast<int16_t>(y - 1), -1});

  auto push = [&pending](int x1, int x2, int row, int dy) {
    if (row < 0 || row >= screenHeight) return;
    pending.push_back({static_cast<int16_t>(x1), static_cast<int16_t>(x2),
                       static_cast<int16_t>(row), static_cast<int16_t>(dy)});
  };

  while (!pending.empty()) {
    const Span span = pending.back();
    pending.pop_back();
    const int row = span.y;
    const int dy = span.dy;
    if (row < 0 || row >= screenHeight) continue;
    int x1 = span.x1;
    const int x2 = span.x2;

    // A run may start left of the span; the row behind it there is unseen.
    int runStart = x1;
    if (region.open(runStart, row)) {
      while (region.open(runStart - 1, row)) region.take(--runStart, row);
      if (runStart < x1) push(runStart, x1 - 1, row - dy, -dy);
    }
    while (x1 <= x2) {
      while (region.open(x1, row)) region.take(x1++, row);
      if (x1 > runStart) push(runStart, x1 - 1, row + dy, dy);
      // A run that passed the span's right end turns back there too.
      if (x1 - 1 > x2) push(x2 + 1, x1 - 1, row - dy, -dy);
      ++x1;
      while (x1 < x2 && !region.open(x1, row)) ++x1;
      runStart = x1;
    }
  }
  region.markTouchedRows();
}

}  // namespace dc
