#pragma once
#include <array>
#include <cstdint>

namespace dc {

// 8 x 16 glyphs for the printable codes 32..126; bit 7 of a row byte is the
// leftmost pixel. Other codes show the blank glyph.
inline constexpr int firstGlyph = 32;
inline constexpr int lastGlyph = 126;
using Glyph = std::array<uint8_t, 16>;
extern const std::array<Glyph, lastGlyph - firstGlyph + 1> glyphs;

inline const Glyph& glyphFor(unsigned char ch) {
  if (ch < firstGlyph || ch > lastGlyph) ch = ' ';
  return glyphs[ch - firstGlyph];
}

}  // namespace dc
