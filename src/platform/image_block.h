#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/rect.h"
#include "platform/screen.h"

namespace dc {

// How drawBlock combines a block pixel b with the screen pixel s under it,
// bitwise on the 4-bit colour numbers. The values are the machine's codes.
enum class RasterAction : uint8_t {
  Or = 0,            // s | b
  And = 1,           // s & b
  InvertedCopy = 2,  // 15 - b
  Copy = 3,          // b
  Xor = 4,           // s ^ b: drawing twice restores the screen
};

// Bytes a w x h block takes: width and height words, then per row four bit
// planes (blue, green, red, intensity) of ceil(w / 8) bytes, leftmost pixel
// in bit 7. Words are little-endian: byte 0 is the low byte of word 0.
constexpr size_t blockBytes(size_t width, size_t height) {
  return 4 + 4 * ((width + 7) / 8) * height;
}
constexpr size_t blockWords(size_t width, size_t height) { return blockBytes(width, height) / 2; }

// A block of pixels in storage of a fixed number of 16-bit words, owned by
// whoever keeps the picture. captureBlock and drawBlock see it as a span.
template <size_t Words>
struct ImageBlock {
  std::array<uint16_t, Words> words{};

  operator std::span<uint16_t>() { return words; }
  operator std::span<const uint16_t>() const { return words; }
};

// Width and height as stored in the block; 0 for a block too short to hold them.
uint16_t blockWidth(std::span<const uint16_t> block);
uint16_t blockHeight(std::span<const uint16_t> block);

// Copies the rectangle with corners (x1, y1) and (x2, y2), in either order,
// into the block; bits after the last pixel of a plane row are 0. Error 5 in
// text mode, when the block holds fewer than blockBytes(w, h) bytes, or when
// the rectangle reaches beyond the screen; the block is then left as it was.
void captureBlock(Screen& screen, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                  std::span<uint16_t> block);
inline void captureBlock(Screen& screen, const Rect& r, std::span<uint16_t> block) {
  captureBlock(screen, r.x1, r.y1, r.x2, r.y2, block);
}

// Draws the block with its top-left pixel at (x, y), combined by the action.
// Error 5, drawing nothing, in text mode, when any part of the block would lie
// off the screen, or when the block is shorter than its width and height say.
void drawBlock(Screen& screen, int16_t x, int16_t y, std::span<const uint16_t> block,
               RasterAction action);

}  // namespace dc
