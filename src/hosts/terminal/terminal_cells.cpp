#include "hosts/terminal/terminal_cells.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <optional>

#include "platform/font.h"
#include "platform/placed_glyphs.h"
#include "platform/screen_text.h"

namespace dc {

namespace {

constexpr int quarterWidth = cellWidth / 2;
constexpr int quarterHeight = cellHeight / 2;
// An ASCII cell shows one colour: the second most common where it has at
// least this many pixels (a line through the cell), else the most common.
constexpr int asciiFeaturePixels = 4;

// The PC orders its colours blue, green, red by bits; terminals red, green,
// blue. Both keep intensity in bit 3.
constexpr std::array<uint8_t, 16> standardColours = {0, 4,  2,  6,  1, 5,  3,  7,
                                                     8, 12, 10, 14, 9, 13, 11, 15};

// The two quarters of a cell's upper or lower half (`across`: the halves a
// line across the cell lies in), or of its left or right half.
uint8_t halfOfCell(bool across, bool upperOrLeft) {
  if (across)
    return upperOrLeft ? TerminalCell::upperLeft | TerminalCell::upperRight
                       : TerminalCell::lowerLeft | TerminalCell::lowerRight;
  return upperOrLeft ? TerminalCell::upperLeft | TerminalCell::lowerLeft
                     : TerminalCell::upperRight | TerminalCell::lowerRight;
}

// Bit masks of a cell's rows or of its columns.
struct Lines {
  std::array<int, 16> with{};  // those in which a colour has a pixel
  std::array<int, 16> full{};  // those wholly of one colour
};

// A line straight across or down the whole cell between two areas of other
// colours, one on each side: a frame between the outside and what it frames.
// Both areas outweigh it in the cell, though it goes on from cell to cell.
// Its colour may go on to one side (a grid line from the frame).
struct Line {
  int colour;
  bool across;
  int kept, dropped;  // the larger area and the smaller
  bool keptBefore;    // the larger above the line or left of it
};
std::optional<Line> dividingLine(const std::array<int, 16>& all, const Lines& rows,
                                 const Lines& columns) {
  std::array<int, 3> colours{};
  int count = 0;
  for (int c = 0; c < 16; ++c) {
    if (all[c] == 0) continue;
    if (count == 3) return std::nullopt;
    colours[count++] = c;
  }
  if (count != 3) return std::nullopt;
  // -1 or 1 when every bit of `mask` is before or after `band`, 0 when
  // neither or when `band` is not one run of bits.
  const auto side = [](int band, int mask) {
    const int lowest = band & -band;
    const int past = band + lowest;  // the bit above the run
    if (band == 0 || (past & band) != 0 || mask == 0) return 0;
    if ((mask & ~(lowest - 1)) == 0) return -1;
    if ((mask & (past - 1)) == 0) return 1;
    return 0;
  };
  for (int k = 0; k < 3; ++k) {
    const int line = colours[k], a = colours[(k + 1) % 3], b = colours[(k + 2) % 3];
    // A line, not an area between two thinner ones (a bar's top under a
    // grid line).
    if (all[line] > std::min(all[a], all[b])) continue;
    for (const bool across : {true, false}) {
      const Lines& lines = across ? rows : columns;
      const int band = lines.full[line];
      const int sideA = side(band, lines.with[a]), sideB = side(band, lines.with[b]);
      const int rest = lines.with[line] & ~band;
      if (sideA == 0 || sideB != -sideA || (rest != 0 && side(band, rest) == 0)) continue;
      const bool keepA = all[a] >= all[b];
      return Line{line, across, keepA ? a : b, keepA ? b : a, (keepA ? sideA : sideB) < 0};
    }
  }
  return std::nullopt;
}

}  // namespace

bool CellReader::recount(const Screen& screen, int row, int column) {
  auto& counts = counts_[static_cast<size_t>((row - 1) * textColumns + column - 1)];
  const auto before = counts;
  counts.fill(0);
  // Text is no part of the pictures around it: a figure that changes leaves
  // the cells beside it as they were.
  if (cellGlyph(screen, row, column)) return counts != before;
  const int left = (column - 1) * cellWidth;
  for (int y = (row - 1) * cellHeight; y < row * cellHeight; ++y) {
    const uint8_t* p = screen.row(y) + left;
    for (int x = 0; x < cellWidth; ++x) ++counts[p[x] & 0x0f];
  }
  return counts != before;
}

void CellReader::recountAll(const Screen& screen) {
  for (int row = 1; row <= textRows; ++row)
    for (int column = 1; column <= textColumns; ++column) recount(screen, row, column);
}

TerminalCell CellReader::cell(const Screen& screen, int row, int column) const {
  if (const auto glyph = cellGlyph(screen, row, column)) {
    if (glyph->code == ' ') return {};
    return {glyph->code, 0, kind_.colours == ColourMode::None ? uint8_t{0} : glyph->colour, 0};
  }
  if (const auto glyph = offGridGlyph(screen, row, column))
    return {glyph->code, 0, kind_.colours == ColourMode::None ? uint8_t{0} : glyph->colour, 0};
  if (kind_.colours == ColourMode::None) return {};  // pictures need colours
  return pictureCell(screen, row, column);
}

TerminalCell CellReader::pictureCell(const Screen& screen, int row, int column) const {
  const int top = (row - 1) * cellHeight;
  const int left = (column - 1) * cellWidth;
  // The rows an off-grid glyph of the cell above or below takes are its
  // character's, shown there: black here.
  int masks[2][2] = {};  // from the glyph above and below: first row, end
  for (const int side : {0, 1})
    if (const auto glyph = offGridGlyph(screen, row - 1 + 2 * side, column)) {
      masks[side][0] = glyph->top;
      masks[side][1] = glyph->top + cellHeight;
    }
  std::array<std::array<int, 16>, 4> quarter{};
  std::array<int, 16> all{};
  Lines rows, columns;
  std::array<int, cellWidth> columnColour{};
  for (int y = top; y < top + cellHeight; ++y) {
    const uint8_t* p = screen.row(y) + left;
    const bool masked =
        (y >= masks[0][0] && y < masks[0][1]) || (y >= masks[1][0] && y < masks[1][1]);
    const int upper = (y - top) / quarterHeight * 2;
    int rowColour = masked ? 0 : p[0] & 0x0f;
    for (int x = 0; x < cellWidth; ++x) {
      const int colour = masked ? 0 : p[x] & 0x0f;
      ++quarter[upper + x / quarterWidth][colour];
      ++all[colour];
      rows.with[colour] |= 1 << (y - top);
      columns.with[colour] |= 1 << x;
      if (colour != rowColour) rowColour = -1;
      if (y == top) columnColour[x] = colour;
      if (colour != columnColour[x]) columnColour[x] = -1;
    }
    if (rowColour >= 0) rows.full[rowColour] |= 1 << (y - top);
  }
  for (int x = 0; x < cellWidth; ++x)
    if (columnColour[x] >= 0) columns.full[columnColour[x]] |= 1 << x;

  if (!kind_.unicode) {
    int most = 0, second = -1;
    for (int c = 1; c < 16; ++c)
      if (all[c] > all[most]) most = c;
    for (int c = 0; c < 16; ++c)
      if (c != most && all[c] > 0 && (second < 0 || all[c] > all[second])) second = c;
    const int shown = second >= 0 && all[second] >= asciiFeaturePixels ? second : most;
    return {' ', 0, 0, static_cast<uint8_t>(shown)};
  }

  // The smaller area has to go on in the next cell beyond the line (black,
  // the background, may be text there), or it would be lost.
  const auto goesOn = [&](const Line& line) {
    if (line.dropped == 0) return true;
    const int r = row + (line.across ? (line.keptBefore ? 1 : -1) : 0);
    const int c = column + (line.across ? 0 : (line.keptBefore ? 1 : -1));
    if (r < 1 || r > textRows || c < 1 || c > textColumns) return false;
    return counts_[static_cast<size_t>((r - 1) * textColumns + c - 1)][line.dropped] > 0;
  };
  if (const auto line = dividingLine(all, rows, columns); line && goesOn(*line)) {
    // The line takes the place of the smaller area, which goes on in the
    // next cell: the larger keeps its half of the cell, the line the other.
    return {TerminalCell::blocks, halfOfCell(line->across, !line->keptBefore),
            static_cast<uint8_t>(line->colour), static_cast<uint8_t>(line->kept)};
  }

  // Each colour's weight: its pixels in the cell squared over its pixels in
  // the cells around (this one among them). A background has many pixels
  // around for those in the cell; a thin line few.
  std::array<int, 16> around{};
  for (int r = std::max(1, row - reach); r <= std::min(textRows, row + reach); ++r)
    for (int c = std::max(1, column - reach); c <= std::min(textColumns, column + reach); ++c) {
      const auto& counts = counts_[static_cast<size_t>((r - 1) * textColumns + c - 1)];
      for (int colour = 0; colour < 16; ++colour) around[colour] += counts[colour];
    }
  auto heavier = [&](int a, int b) {  // a weighs more than b
    const int64_t wa = int64_t{all[a]} * all[a] * std::max(around[b], 1);
    const int64_t wb = int64_t{all[b]} * all[b] * std::max(around[a], 1);
    return wa > wb;
  };
  // The two heaviest colours, then the thinner of them.
  int first = -1, second = -1;
  for (int c = 0; c < 16; ++c) {
    if (all[c] == 0) continue;
    if (first < 0 || heavier(c, first)) {
      second = first;
      first = c;
    } else if (second < 0 || heavier(c, second)) {
      second = c;
    }
  }
  if (second < 0) return {' ', 0, 0, static_cast<uint8_t>(first)};
  const bool firstThinner = all[first] <= all[second];
  const int thin = firstThinner ? first : second;
  const int thick = firstThinner ? second : first;
  uint8_t quarters = 0;
  for (int q = 0; q < 4; ++q)
    if (quarter[q][thin] > 0) quarters |= static_cast<uint8_t>(1 << q);
  if (quarters == 15) {
    // Everywhere would hide the thick colour (a hub inside its wheel): each
    // quarter shows the one with more pixels there. Where that leaves the
    // thin one nothing (a line through the middle of the cell), it keeps the
    // half where it has the most, upper or lower for a line across the cell,
    // left or right for one down it, so that a line stays a line from cell
    // to cell and does not break into dashes.
    quarters = 0;
    for (int q = 0; q < 4; ++q)
      if (quarter[q][thin] >= quarter[q][thick]) quarters |= static_cast<uint8_t>(1 << q);
    if (quarters == 0) {
      const bool across = std::popcount(static_cast<unsigned>(columns.with[thin])) * cellHeight >=
                          std::popcount(static_cast<unsigned>(rows.with[thin])) * cellWidth;
      const int firstHalf =
          across ? quarter[0][thin] + quarter[1][thin] : quarter[0][thin] + quarter[2][thin];
      const int secondHalf =
          across ? quarter[2][thin] + quarter[3][thin] : quarter[1][thin] + quarter[3][thin];
      quarters = halfOfCell(across, firstHalf >= secondHalf);
    }
  }
  if (quarters == 0) return {' ', 0, 0, static_cast<uint8_t>(thick)};
  if (quarters == 15) return {' ', 0, 0, static_cast<uint8_t>(thin)};
  return {TerminalCell::blocks, quarters, static_cast<uint8_t>(thin), static_cast<uint8_t>(thick)};
}

std::string_view cellText(const TerminalCell& cell) {
  // The font holds printable ASCII, which is its own UTF-8.
  static constexpr char ascii[] =
      " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
      "abcdefghijklmnopqrstuvwxyz{|}~";
  // By the quarters in the foreground: upper left 1, upper right 2, lower
  // left 4, lower right 8.
  static constexpr std::string_view quarterBlocks[16] = {
      " ",      "\u2598", "\u259D", "\u2580", "\u2596", "\u258C", "\u259E", "\u259B",
      "\u2597", "\u259A", "\u2590", "\u259C", "\u2584", "\u2599", "\u259F", "\u2588",
  };
  const auto code = static_cast<unsigned char>(cell.code);
  if (code >= 32 && code <= 126) return {ascii + (code - 32), 1};
  return quarterBlocks[cell.quarters & 0x0f];
}

uint8_t standardColour(uint8_t colour) { return standardColours[colour & 0x0f]; }

uint8_t colour256(uint8_t colour) {
  // The cube's six levels per channel, and 24 greys of 8 + 10 n.
  static constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
  auto nearestLevel = [](int value) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
      if (std::abs(levels[i] - value) < std::abs(levels[best] - value)) best = i;
    return best;
  };
  const Rgb& rgb = palette[colour & 0x0f];
  const int r = nearestLevel(rgb.r), g = nearestLevel(rgb.g), b = nearestLevel(rgb.b);
  auto distance = [&](int cr, int cg, int cb) {
    return (cr - rgb.r) * (cr - rgb.r) + (cg - rgb.g) * (cg - rgb.g) + (cb - rgb.b) * (cb - rgb.b);
  };
  const int grey = std::clamp(((rgb.r + rgb.g + rgb.b) / 3 - 8 + 5) / 10, 0, 23);
  const int greyValue = 8 + 10 * grey;
  if (distance(greyValue, greyValue, greyValue) < distance(levels[r], levels[g], levels[b]))
    return static_cast<uint8_t>(232 + grey);
  return static_cast<uint8_t>(16 + 36 * r + 6 * g + b);
}

void appendColourParameters(std::string& out, ColourMode mode, bool foreground, uint8_t colour) {
  switch (mode) {
    case ColourMode::None: return;
    case ColourMode::TrueColour: {
      const Rgb& rgb = palette[colour & 0x0f];
      out += foreground ? "38;2;" : "48;2;";
      out += std::to_string(rgb.r) + ';' + std::to_string(rgb.g) + ';' + std::to_string(rgb.b);
      return;
    }
    case ColourMode::Palette256:
      out += foreground ? "38;5;" : "48;5;";
      out += std::to_string(colour256(colour));
      return;
    case ColourMode::Standard: {
      const int standard = standardColour(colour);
      // 30..37 and 40..47 for the dark eight, 90..97 and 100..107 for the bright.
      const int base = (standard < 8 ? 30 : 90 - 8) + (foreground ? 0 : 10);
      out += std::to_string(base + standard);
      return;
    }
  }
}

}  // namespace dc
