#pragma once
#include <array>
#include <cstdint>

#include "platform/colour.h"

namespace dc {

inline constexpr int screenWidth = 640;
inline constexpr int screenHeight = 480;
inline constexpr int textRows = 30;
inline constexpr int textColumns = 80;
inline constexpr int cellWidth = 8;
inline constexpr int cellHeight = 16;
inline constexpr int scrollRows = 29;  // rows 1..29 scroll; row 30 never does

// The standard 16-colour palette in 8-bit intensities.
struct Rgb {
  uint8_t r, g, b;
};
extern const std::array<Rgb, 16> palette;

// Rows of the surface changed since the host last showed it.
struct DirtyBand {
  int top = screenHeight;  // empty when top > bottom
  int bottom = -1;
  bool empty() const { return top > bottom; }
};

// The 640 x 480 surface of colour indices with the text grid's state. Text
// and graphics share these pixels; everything that draws marks the rows it
// touched so a host can show just those.
class Screen {
 public:
  uint8_t pixel(int x, int y) const { return pixels_[y][x]; }
  bool onScreen(int x, int y) const {
    return x >= 0 && x < screenWidth && y >= 0 && y < screenHeight;
  }
  // Unchecked write; callers clip first.
  void setPixel(int x, int y, uint8_t colour) {
    pixels_[y][x] = colour;
    markRows(y, y);
  }
  const uint8_t* row(int y) const { return pixels_[y].data(); }
  // Direct access to a row for bulk drawing; the caller marks the rows.
  uint8_t* rowForWrite(int y) { return pixels_[y].data(); }

  void markRows(int top, int bottom) {
    if (top < dirty_.top) dirty_.top = top;
    if (bottom > dirty_.bottom) dirty_.bottom = bottom;
  }
  DirtyBand dirty() const { return dirty_; }
  DirtyBand takeDirty() {
    DirtyBand band = dirty_;
    dirty_ = DirtyBand{};
    return band;
  }

  // Text grid state: cursor row 1..30, column 1..81 (81 is the pending wrap
  // after column 80), and the colour that is also the graphics default.
  int16_t cursorRow = 1;
  int16_t cursorColumn = 1;
  uint8_t textColour = static_cast<uint8_t>(Colour::White);
  // False until the 640 x 480 mode is selected; drawing needs it.
  bool graphicsMode = false;
  // The point the last drawing operation referenced; drawLineTo starts there.
  int16_t lastPointX = 0;
  int16_t lastPointY = 0;

 private:
  std::array<std::array<uint8_t, screenWidth>, screenHeight> pixels_{};
  DirtyBand dirty_{0, screenHeight - 1};
};

}  // namespace dc
