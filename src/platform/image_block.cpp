#include "platform/image_block.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics.h"
#include "platform/run_time_error.h"

namespace dc {

namespace {

constexpr size_t headerBytes = 4;

uint8_t byteAt(std::span<const uint16_t> words, size_t index) {
  return static_cast<uint8_t>(words[index / 2] >> (index % 2 * 8));
}

void setByteAt(std::span<uint16_t> words, size_t index, uint8_t value) {
  uint16_t& word = words[index / 2];
  word = index % 2 == 0 ? static_cast<uint16_t>((word & 0xFF00u) | value)
                        : static_cast<uint16_t>((word & 0x00FFu) | (value << 8));
}

// Colour numbers of one block row; room for the trailing bits of the last
// byte, which are decoded but never drawn.
using RowPixels = std::array<uint8_t, screenWidth + 8>;

// For each plane byte, its eight pixels as the bytes of a 64-bit word in
// screen order (leftmost pixel first in memory), each 0 or 1.
constexpr std::array<uint64_t, 256> spreadBits = [] {
  std::array<uint64_t, 256> table{};
  for (unsigned b = 0; b < 256; ++b) {
    uint8_t lanes[8];
    for (unsigned i = 0; i < 8; ++i) lanes[i] = static_cast<uint8_t>((b >> (7 - i)) & 1u);
    uint64_t word = 0;
    for (unsigned i = 0; i < 8; ++i) word |= uint64_t{lanes[i]} << (8 * i);
    table[b] = word;
  }
  return table;
}();

void decodeRow(std::span<const uint16_t> block, size_t row, size_t bytesPerPlane,
               RowPixels& pixels) {
  const size_t base = headerBytes + row * 4 * bytesPerPlane;
  for (size_t j = 0; j < bytesPerPlane; ++j) {
    uint64_t eight = 0;
    for (size_t plane = 0; plane < 4; ++plane)
      eight |= spreadBits[byteAt(block, base + plane * bytesPerPlane + j)] << plane;
    // The lanes are little-endian bytes: the first pixel lands first.
    uint8_t lanes[8];
    for (unsigned i = 0; i < 8; ++i) lanes[i] = static_cast<uint8_t>(eight >> (8 * i));
    std::memcpy(pixels.data() + j * 8, lanes, 8);
  }
}

void combineRow(uint8_t* screenRow, const uint8_t* pixels, size_t width, RasterAction action) {
  switch (action) {
    case RasterAction::Or:
      for (size_t i = 0; i < width; ++i) screenRow[i] |= pixels[i];
      break;
    case RasterAction::And:
      for (size_t i = 0; i < width; ++i) screenRow[i] &= pixels[i];
      break;
    case RasterAction::InvertedCopy:
      for (size_t i = 0; i < width; ++i) screenRow[i] = static_cast<uint8_t>(pixels[i] ^ 15u);
      break;
    case RasterAction::Copy:
      std::memcpy(screenRow, pixels, width);
      break;
    case RasterAction::Xor:
      for (size_t i = 0; i < width; ++i) screenRow[i] ^= pixels[i];
      break;
  }
}

}  // namespace

uint16_t blockWidth(std::span<const uint16_t> block) { return block.size() > 0 ? block[0] : 0; }
uint16_t blockHeight(std::span<const uint16_t> block) { return block.size() > 1 ? block[1] : 0; }

// The screen has no pixels beyond its edges to capture, so a rectangle that
// reaches past them fails as drawBlock would rather than storing made-up ones.
void captureBlock(Screen& screen, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                  std::span<uint16_t> block) {
  requireGraphicsMode(screen);
  const int left = std::min(x1, x2);
  const int right = std::max(x1, x2);
  const int top = std::min(y1, y2);
  const int bottom = std::max(y1, y2);
  if (left < 0 || top < 0 || right >= screenWidth || bottom >= screenHeight) {
    raiseError(err::IllegalFunctionCall);
  }
  const size_t width = static_cast<size_t>(right - left + 1);
  const size_t height = static_cast<size_t>(bottom - top + 1);
  if (block.size() * 2 < blockBytes(width, height)) raiseError(err::IllegalFunctionCall);

  block[0] = static_cast<uint16_t>(width);
  block[1] = static_cast<uint16_t>(height);
  const size_t bytesPerPlane = (width + 7) / 8;
  size_t at = headerBytes;
  for (int y = top; y <= bottom; ++y) {
    const uint8_t* source = screen.row(y) + left;
    for (unsigned plane = 0; plane < 4; ++plane) {
      for (size_t j = 0; j < bytesPerPlane; ++j) {
        unsigned bits = 0;
        const size_t count = std::min<size_t>(8, width - j * 8);
        for (size_t i = 0; i < count; ++i) {
          bits |= ((source[j * 8 + i] >> plane) & 1u) << (7 - i);
        }
        setByteAt(block, at++, static_cast<uint8_t>(bits));
      }
    }
  }
}

void drawBlock(Screen& screen, int16_t x, int16_t y, std::span<const uint16_t> block,
               RasterAction action) {
  requireGraphicsMode(screen);
  if (block.size() < 2) raiseError(err::IllegalFunctionCall);
  const int width = blockWidth(block);
  const int height = blockHeight(block);
  if (x < 0 || y < 0 || x + width - 1 >= screenWidth || y + height - 1 >= screenHeight) {
    raiseError(err::IllegalFunctionCall);
  }
  // The size the block claims must lie within its storage.
  if (block.size() * 2 < blockBytes(static_cast<size_t>(width), static_cast<size_t>(height))) {
    raiseError(err::IllegalFunctionCall);
  }
  if (width == 0 || height == 0) return;

  const size_t bytesPerPlane = (static_cast<size_t>(width) + 7) / 8;
  RowPixels pixels;
  for (int row = 0; row < height; ++row) {
    decodeRow(block, static_cast<size_t>(row), bytesPerPlane, pixels);
    combineRow(screen.rowForWrite(y + row) + x, pixels.data(), static_cast<size_t>(width), action);
  }
  screen.markRows(y, y + height - 1);
}

}  // namespace dc
