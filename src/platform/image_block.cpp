#include "platform/image_block.h"

#include <algorithm>
#include <bit>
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

// For each plane byte, its eight pixels as the bytes of a 64-bit word in
// screen order (leftmost pixel first in memory), each 0 or 1.
constexpr std::array<uint64_t, 256> spreadBits = [] {
  std::array<uint64_t, 256> table{};
  for (unsigned b = 0; b < 256; ++b) {
    uint64_t word = 0;
    for (unsigned i = 0; i < 8; ++i) word |= uint64_t{(b >> (7 - i)) & 1u} << (8 * i);
    table[b] = word;
  }
  return table;
}();

// The block's bytes in the order of its layout. On a little-endian machine
// that is how its words lie in memory; elsewhere each word's bytes are
// taken apart.
class BlockBytes {
 public:
  explicit BlockBytes(std::span<const uint16_t> words) : words_(words) {}
  uint8_t operator[](size_t index) const {
    if constexpr (std::endian::native == std::endian::little)
      return reinterpret_cast<const uint8_t*>(words_.data())[index];
    else
      return byteAt(words_, index);
  }

 private:
  std::span<const uint16_t> words_;
};

// Eight pixels of a block row at once, their colour numbers as the bytes of a
// word in the order of the screen's bytes.
uint64_t eightPixels(const BlockBytes& bytes, size_t rowStart, size_t bytesPerPlane, size_t j) {
  const size_t at = rowStart + j;
  uint64_t eight = spreadBits[bytes[at]] | spreadBits[bytes[at + bytesPerPlane]] << 1 |
                   spreadBits[bytes[at + 2 * bytesPerPlane]] << 2 |
                   spreadBits[bytes[at + 3 * bytesPerPlane]] << 3;
  if constexpr (std::endian::native == std::endian::big) eight = __builtin_bswap64(eight);
  return eight;
}

uint64_t combine(uint64_t s, uint64_t b, RasterAction action) {
  constexpr uint64_t fifteens = 0x0F0F'0F0F'0F0F'0F0Full;
  switch (action) {
    case RasterAction::Or: return s | b;
    case RasterAction::And: return s & b;
    case RasterAction::InvertedCopy: return b ^ fifteens;
    case RasterAction::Copy: return b;
    case RasterAction::Xor: return s ^ b;
  }
  return s;
}

// Combines one block row into the screen row, eight pixels at a time; the
// bits after the last pixel are never drawn.
template <RasterAction action>
void drawRow(uint8_t* screenRow, const BlockBytes& block, size_t rowStart, size_t bytesPerPlane,
             size_t width) {
  const size_t whole = width / 8;
  for (size_t j = 0; j < whole; ++j) {
    uint8_t* out = screenRow + j * 8;
    uint64_t s;
    std::memcpy(&s, out, 8);
    s = combine(s, eightPixels(block, rowStart, bytesPerPlane, j), action);
    std::memcpy(out, &s, 8);
  }
  if (whole == bytesPerPlane) return;
  // The last byte's pixels one by one: the bits after the w-th are not drawn.
  const uint64_t b = eightPixels(block, rowStart, bytesPerPlane, whole);
  for (size_t i = 0; i < width - whole * 8; ++i) {
    uint8_t& out = screenRow[whole * 8 + i];
    out = static_cast<uint8_t>(combine(out, (b >> (8 * i)) & 0xFF, action));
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
  const BlockBytes bytes(block);
  auto drawRows = [&]<RasterAction action>() {
    for (int row = 0; row < height; ++row)
      drawRow<action>(screen.rowForWrite(y + row) + x, bytes,
                      headerBytes + static_cast<size_t>(row) * 4 * bytesPerPlane, bytesPerPlane,
                      static_cast<size_t>(width));
  };
  switch (action) {
    case RasterAction::Or: drawRows.operator()<RasterAction::Or>(); break;
    case RasterAction::And: drawRows.operator()<RasterAction::And>(); break;
    case RasterAction::InvertedCopy: drawRows.operator()<RasterAction::InvertedCopy>(); break;
    case RasterAction::Copy: drawRows.operator()<RasterAction::Copy>(); break;
    case RasterAction::Xor: drawRows.operator()<RasterAction::Xor>(); break;
  }
  screen.markRows(y, y + height - 1);
}

}  // namespace dc
