#include "platform/placed_glyphs.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/font.h"
#include "platform/screen_text.h"

namespace dc {

namespace {

constexpr int halfCell = cellHeight / 2;

// The 16 row bytes of a glyph as two words.
using GlyphBits = std::pair<uint64_t, uint64_t>;
GlyphBits bitsOf(const uint8_t (&rows)[cellHeight]) {
  GlyphBits bits;
  std::memcpy(&bits.first, rows, 8);
  std::memcpy(&bits.second, rows + 8, 8);
  return bits;
}

// A glyph that is a plain line ("_", "-", "|") or a dot is any line or dot
// of a picture as well: only glyphs with ink in several rows and columns are
// read off the grid.
bool hasShape(const uint8_t (&rows)[cellHeight]) {
  int inkRows = 0;
  uint8_t columns = 0;
  for (uint8_t row : rows) {
    inkRows += row != 0;
    columns |= row;
  }
  return inkRows >= 3 && (columns & (columns - 1)) != 0;
}

// The glyphs of the font with a shape, by their bits; of two codes with one
// picture the lower.
const std::vector<std::pair<GlyphBits, char>>& glyphsByBits() {
  static const auto sorted = [] {
    std::vector<std::pair<GlyphBits, char>> list;
    for (int code = firstGlyph + 1; code <= lastGlyph; ++code) {
      uint8_t rows[cellHeight];
      std::memcpy(rows, glyphs[code - firstGlyph].data(), cellHeight);
      if (hasShape(rows)) list.emplace_back(bitsOf(rows), static_cast<char>(code));
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return list;
  }();
  return sorted;
}

// Each pixel row of a column of cells as glyph bits (bit 7 the leftmost)
// and its one colour: 0 for none, -1 for more than one.
struct InkRow {
  uint8_t bits = 0;
  int colour = 0;
};
InkRow inkRow(const Screen& screen, int y, int left) {
  InkRow ink;
  if (y < 0 || y >= screenHeight) return ink;
  const uint8_t* p = screen.row(y) + left;
  for (int c = 0; c < cellWidth; ++c) {
    if (p[c] == 0) continue;
    if (ink.colour != 0 && p[c] != ink.colour) ink.colour = -1;
    if (ink.colour == 0) ink.colour = p[c];
    ink.bits |= static_cast<uint8_t>(0x80 >> c);
  }
  return ink;
}

// The glyph with a shape whose bits these are.
std::optional<char> glyphOf(const uint8_t (&rows)[cellHeight]) {
  const auto& list = glyphsByBits();
  const GlyphBits bits = bitsOf(rows);
  const auto it =
      std::lower_bound(list.begin(), list.end(), bits,
                       [](const auto& entry, const GlyphBits& b) { return entry.first < b; });
  if (it == list.end() || it->first != bits) return std::nullopt;
  return it->second;
}

bool isText(const Screen& screen, int row, int column) {
  if (row < 1 || row > textRows) return false;
  const auto glyph = cellGlyph(screen, row, column);
  return glyph && glyph->code != ' ';
}

}  // namespace

std::optional<PlacedGlyph> offGridGlyph(const Screen& screen, int row, int column) {
  if (row < 1 || row > textRows) return std::nullopt;
  const int top = (row - 1) * cellHeight;
  const int left = (column - 1) * cellWidth;
  // The rows of this cell, then half of each neighbour, each read once.
  constexpr int first = -halfCell + 1, last = cellHeight + halfCell - 1;
  std::array<InkRow, last - first + 1> ink;
  int colour = 0;
  for (int r = 0; r < cellHeight; ++r) {
    ink[static_cast<size_t>(r - first)] = inkRow(screen, top + r, left);
    const int c = ink[static_cast<size_t>(r - first)].colour;
    if (c == 0) continue;
    if (c < 0 || (colour != 0 && c != colour)) return std::nullopt;
    colour = c;
  }
  if (colour == 0 || isText(screen, row, column)) return std::nullopt;
  for (int r = first; r <= last; ++r)
    if (r < 0 || r >= cellHeight)
      ink[static_cast<size_t>(r - first)] = inkRow(screen, top + r, left);
  for (int shift = first; shift <= halfCell; ++shift) {
    const int glyphTop = top + shift;
    if (shift == 0 || glyphTop < 0 || glyphTop + cellHeight > screenHeight) continue;
    uint8_t rows[cellHeight];
    bool oneColour = true;
    for (int r = 0; r < cellHeight && oneColour; ++r) {
      const InkRow& line = ink[static_cast<size_t>(shift + r - first)];
      oneColour = line.colour == 0 || line.colour == colour;
      rows[r] = line.bits;
    }
    if (!oneColour) continue;
    const auto code = glyphOf(rows);
    if (!code || isText(screen, shift > 0 ? row + 1 : row - 1, column)) continue;
    return PlacedGlyph{*code, static_cast<uint8_t>(colour), glyphTop};
  }
  return std::nullopt;
}

std::array<std::string, textRows> readScreenTextWithPlacedGlyphs(const Screen& screen) {
  std::array<std::string, textRows> rows;
  for (int row = 1; row <= textRows; ++row) {
    std::string& text = rows[row - 1];
    for (int column = 1; column <= textColumns; ++column) {
      char code = readCell(screen, row, column);
      if (code == ' ')
        if (const auto glyph = offGridGlyph(screen, row, column)) code = glyph->code;
      text += code;
    }
    text.erase(text.find_last_not_of(' ') + 1);
  }
  return rows;
}

}  // namespace dc
