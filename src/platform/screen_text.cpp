#include "platform/screen_text.h"

#include <unordered_map>

#include "platform/font.h"

namespace dc {

namespace {

using GlyphKey = std::string;  // the 16 row bytes of a glyph

const std::unordered_map<GlyphKey, char>& glyphIndex() {
  static const auto index = [] {
    std::unordered_map<GlyphKey, char> map;
    for (int code = lastGlyph; code >= firstGlyph; --code) {
      const Glyph& g = glyphs[code - firstGlyph];
      map[GlyphKey(g.begin(), g.end())] = static_cast<char>(code);
    }
    return map;
  }();
  return index;
}

}  // namespace

char readCell(const Screen& screen, int row, int column) {
  const int left = (column - 1) * cellWidth;
  const int top = (row - 1) * cellHeight;
  uint8_t colour = 0;
  GlyphKey bits(cellHeight, '\0');
  for (int r = 0; r < cellHeight; ++r) {
    const uint8_t* p = screen.row(top + r) + left;
    uint8_t b = 0;
    for (int c = 0; c < cellWidth; ++c) {
      if (p[c] == 0) continue;
      if (colour != 0 && p[c] != colour) return ' ';  // two colours: no glyph
      colour = p[c];
      b |= static_cast<uint8_t>(0x80 >> c);
    }
    bits[r] = static_cast<char>(b);
  }
  const auto& index = glyphIndex();
  auto it = index.find(bits);
  return it == index.end() ? ' ' : it->second;
}

std::array<std::string, textRows> readScreenText(const Screen& screen) {
  std::array<std::string, textRows> rows;
  for (int row = 1; row <= textRows; ++row) {
    std::string& text = rows[row - 1];
    for (int column = 1; column <= textColumns; ++column) text += readCell(screen, row, column);
    text.erase(text.find_last_not_of(' ') + 1);
  }
  return rows;
}

}  // namespace dc
