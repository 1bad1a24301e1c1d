#include "platform/text_output.h"

#include <array>
#include <cstring>

#include "platform/font.h"
#include "platform/number_text.h"
#include "platform/run_time_error.h"

namespace dc {

namespace {

// For each glyph row byte, its eight pixels as byte masks in screen order.
struct RowMasks {
  std::array<std::array<uint8_t, cellWidth>, 256> masks{};
  constexpr RowMasks() {
    for (int b = 0; b < 256; ++b)
      for (int c = 0; c < cellWidth; ++c) masks[b][c] = (b & (0x80 >> c)) ? 0xFF : 0;
  }
};
constexpr RowMasks rowMasks;

void clearPixels(Screen& screen, int top, int bottom) {
  for (int y = top; y <= bottom; ++y) std::memset(screen.rowForWrite(y), 0, screenWidth);
  screen.markRows(top, bottom);
}

void scrollViewport(Screen& screen) {
  const int viewportBottom = scrollRows * cellHeight - 1;  // y 463
  for (int y = 0; y + cellHeight <= viewportBottom; ++y)
    std::memcpy(screen.rowForWrite(y), screen.row(y + cellHeight), screenWidth);
  clearPixels(screen, viewportBottom - cellHeight + 1, viewportBottom);
  screen.markRows(0, viewportBottom);
}

void printItem(Screen& screen, std::string_view text, size_t length, PrintEnd end) {
  const int cellsLeft = 81 - screen.cursorColumn;
  if (screen.cursorColumn > 1 && static_cast<int>(length) > cellsLeft) newLine(screen);
  for (char ch : text) putChar(screen, ch);
  if (end == PrintEnd::EndLine) newLine(screen);
}

}  // namespace

void setDisplayMode(Screen& screen) {
  screen.graphicsMode = true;
  clearPixels(screen, 0, screenHeight - 1);
  screen.cursorRow = 1;
  screen.cursorColumn = 1;
  screen.textColour = static_cast<uint8_t>(Colour::White);
}

void clearScreen(Screen& screen) {
  clearPixels(screen, 0, screenHeight - 1);
  screen.cursorRow = 1;
  screen.cursorColumn = 1;
}

void setTextColour(Screen& screen, Colour colour) {
  if (colour < Colour::Black || colour > Colour::White) raiseError(err::IllegalFunctionCall);
  screen.textColour = static_cast<uint8_t>(colour);
}

void moveCursor(Screen& screen, int row, int column) {
  if (row < 1 || row > textRows || column < 1 || column > textColumns)
    raiseError(err::IllegalFunctionCall);
  screen.cursorRow = static_cast<int16_t>(row);
  screen.cursorColumn = static_cast<int16_t>(column);
}

void putChar(Screen& screen, char ch) {
  if (screen.cursorColumn > textColumns) newLine(screen);
  const Glyph& glyph = glyphFor(static_cast<unsigned char>(ch));
  const int left = (screen.cursorColumn - 1) * cellWidth;
  const int top = (screen.cursorRow - 1) * cellHeight;
  // One 8-byte store per glyph row: the row's mask with the colour in each byte.
  const uint64_t colour = screen.textColour * 0x0101'0101'0101'0101ull;
  for (int r = 0; r < cellHeight; ++r) {
    uint64_t pixels;
    std::memcpy(&pixels, rowMasks.masks[glyph[r]].data(), sizeof pixels);
    pixels &= colour;
    std::memcpy(screen.rowForWrite(top + r) + left, &pixels, sizeof pixels);
  }
  screen.markRows(top, top + cellHeight - 1);
  ++screen.cursorColumn;
}

void newLine(Screen& screen) {
  screen.cursorColumn = 1;
  if (screen.cursorRow <= scrollRows - 1) {
    ++screen.cursorRow;
  } else {
    screen.cursorRow = scrollRows;
    scrollViewport(screen);
  }
}

void printText(Screen& screen, std::string_view text, PrintEnd end) {
  printItem(screen, text, text.size(), end);
}

void printNumber(Screen& screen, Number value, PrintEnd end) {
  std::string text = numberToText(value);
  text += ' ';
  printItem(screen, text, text.size(), end);
}

}  // namespace dc
