#include "platform/screen_text.h"

#include <cstring>
#include <unordered_map>

#include "platform/font.h"

namespace dc {

namespace {

// The 16 row bytes of a glyph as two words, so that reading a cell, which
// hosts do for every cell that changes, allocates nothing.
struct GlyphKey {
  uint64_t high = 0, low = 0;
  bool operator==(const GlyphKey&) const = default;
};
struct GlyphKeyHash {
  size_t operator()(const GlyphKey& key) const {
    return std::hash<uint64_t>{}(key.high * 0x9E3779B97F4A7C15u ^ key.low);
  }
};

GlyphKey keyOf(const uint8_t (&rows)[cellHeight]) {
  GlyphKey key;
  std::memcpy(&key.high, rows, 8);
  std::memcpy(&key.low, rows + 8, 8);
  return key;
}

const std::unordered_map<GlyphKey, char, GlyphKeyHash>& glyphIndex() {
  static const auto index = [] {
    std::unordered_map<GlyphKey, char, GlyphKeyHash> map;
    // From the top down, so that of two codes with the same picture the
    // lower one is read.
    for (int code = lastGlyph; code >= firstGlyph; --code) {
      uint8_t rows[cellHeight];
      std::memcpy(rows, glyphs[code - firstGlyph].data(), cellHeight);
      map[keyOf(rows)] = static_cast<char>(code);
    }
    return map;
  }();
  return index;
}

}  // namespace

std::optional<CellGlyph> cellGlyph(const Screen& screen, int row, int column) {
  const int left = (column - 1) * cellWidth;
  const int top = (row - 1) * cellHeight;
  uint8_t colour = 0;
  uint8_t bits[cellHeight];
  for (int r = 0; r < cellHeight; ++r) {
    const uint8_t* p = screen.row(top + r) + left;
    uint8_t b = 0;
    for (int c = 0; c < cellWidth; ++c) {
      if (p[c] == 0) continue;
      if (colour != 0 && p[c] != colour) return std::nullopt;  // two colours: no glyph
      colour = p[c];
      b |= static_cast<uint8_t>(0x80 >> c);
    }
    bits[r] = b;
  }
  const auto& index = glyphIndex();
  const auto it = index.find(keyOf(bits));
  if (it == index.end()) return std::nullopt;
  return CellGlyph{it->second, colour};
}

char readCell(const Screen& screen, int row, int column) {
  const auto glyph = cellGlyph(screen, row, column);
  return glyph ? glyph->code : ' ';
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
