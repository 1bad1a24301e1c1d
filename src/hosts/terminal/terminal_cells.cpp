#include "hosts/terminal/terminal_cells.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/font.h"
#include "platform/placed_glyphs.h"
#include "platform/screen_text.h"

namespace dc {

namespace {

// An ASCII cell shows one colour: the second most common where it has at
// least this many pixels (a line through the cell), else the most common.
constexpr int asciiFeaturePixels = 4;
// A feature smaller than this (a letter's hole, a speck) may go under the
// colour around it.
constexpr int smallestFeature = 8;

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

// The pixels a terminal cell covers: a screen cell's share at the scale.
struct Box {
  int left, top, width, height;
};
Box boxOf(int row, int column, int scale) {
  const int left = (column - 1) * cellWidth / scale, right = column * cellWidth / scale;
  const int top = (row - 1) * cellHeight / scale, bottom = row * cellHeight / scale;
  return {left, top, right - left, bottom - top};
}

// Where a line one pixel thick lies in a cell: its row (across) or column
// (down), and the column or row of a second arm at right angles, -1 for
// none.
struct ThinLine {
  int colour;
  int row = -1, column = -1;  // -1: no arm that way
  int acrossPixels = 0, downPixels = 0;
  int arms = 0;  // from the crossing: 1 left, 2 right, 4 up, 8 down
};

// The cell's pixels, each colour's pixels by row and column.
struct CellPixels {
  int left = 0, top = 0;  // on the screen
  int width = 0, height = 0;
  std::array<std::array<uint8_t, cellWidth>, cellHeight> at{};
  std::array<int, 16> all{};
  std::array<std::array<int, 16>, 4> quarter{};
  std::array<std::array<int, cellHeight>, 16> byRow{};
  std::array<std::array<int, cellWidth>, 16> byColumn{};
  int rowsWith(int colour) const {
    int mask = 0;
    for (int y = 0; y < height; ++y) mask |= (byRow[colour][y] > 0) << y;
    return mask;
  }
  int columnsWith(int colour) const {
    int mask = 0;
    for (int x = 0; x < width; ++x) mask |= (byColumn[colour][x] > 0) << x;
    return mask;
  }
};

// A colour whose pixels lie on one row, one column or one of each, thinner
// than a quarter that way, and one pixel thick on the screen (not the edge
// of an area that goes on in the next cell): a line of a grid or a frame.
std::optional<ThinLine> thinLine(const Screen& screen, const CellPixels& cell, int colour) {
  int row = 0, column = 0;
  for (int y = 1; y < cell.height; ++y)
    if (cell.byRow[colour][y] > cell.byRow[colour][row]) row = y;
  for (int x = 1; x < cell.width; ++x)
    if (cell.byColumn[colour][x] > cell.byColumn[colour][column]) column = x;
  const auto is = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < screenWidth && y < screenHeight &&
           (screen.row(y)[x] & 0x0f) == colour;
  };
  // Most of an arm with no pixel of its colour beside it across the arm.
  int lone = 0, arm = 0;
  for (int x = 0; x < cell.width; ++x) {
    if (cell.at[row][x] != colour) continue;
    ++arm;
    lone += !is(cell.left + x, cell.top + row - 1) && !is(cell.left + x, cell.top + row + 1);
  }
  const bool acrossLone = 2 * lone > arm;
  lone = arm = 0;
  for (int y = 0; y < cell.height; ++y) {
    if (cell.at[y][column] != colour) continue;
    ++arm;
    lone += !is(cell.left + column - 1, cell.top + y) && !is(cell.left + column + 1, cell.top + y);
  }
  const bool downLone = 2 * lone > arm;
  ThinLine line{colour};
  line.acrossPixels = cell.byRow[colour][row];
  line.downPixels = cell.byColumn[colour][column];
  const bool acrossOnly = line.acrossPixels == cell.all[colour];
  const bool downOnly = line.downPixels == cell.all[colour];
  const bool corner =
      line.acrossPixels + line.downPixels - (cell.at[row][column] == colour) == cell.all[colour];
  // A quarter one pixel thick is the line itself: no mark is lighter. A
  // line runs at least half across the cell or on beyond it (a grid line's
  // end beside a bar); a speck is no line.
  const bool acrossThin = cell.height / 2 > 1, downThin = cell.width / 2 > 1;
  const bool acrossLong = 2 * line.acrossPixels >= cell.width ||
                          is(cell.left - 1, cell.top + row) ||
                          is(cell.left + cell.width, cell.top + row);
  const bool downLong = 2 * line.downPixels >= cell.height ||
                        is(cell.left + column, cell.top - 1) ||
                        is(cell.left + column, cell.top + cell.height);
  if (acrossOnly && acrossLong && acrossThin && acrossLone) {
    line.row = row;
  } else if (downOnly && downLong && downThin && downLone) {
    line.column = column;
  } else if (corner && !acrossOnly && !downOnly && (acrossLong || downLong) && acrossThin &&
             downThin && acrossLone && downLone) {
    line.row = row;
    line.column = column;
    // An arm across the whole cell goes on both ways, wherever the other
    // crosses it.
    for (int x = 0; x < cell.width; ++x)
      if (cell.at[row][x] == colour && x != column) line.arms |= x < column ? 1 : 2;
    for (int y = 0; y < cell.height; ++y)
      if (cell.at[y][column] == colour && y != row) line.arms |= y < row ? 4 : 8;
    if (line.acrossPixels == cell.width) line.arms |= 1 | 2;
    if (line.downPixels == cell.height) line.arms |= 4 | 8;
  } else {
    return std::nullopt;
  }
  return line;
}

// The mark of a line on the one area it crosses: through the cell's middle,
// where a grid line's number stands in its own row; a corner as its
// box-drawing character.
LineMark markOf(const ThinLine& line) {
  if (line.row >= 0 && line.column >= 0) {
    switch (line.arms) {
      case 2 | 8: return LineMark::downRight;
      case 1 | 8: return LineMark::downLeft;
      case 2 | 4: return LineMark::upRight;
      case 1 | 4: return LineMark::upLeft;
      case 2 | 4 | 8: return LineMark::upDownRight;
      case 1 | 4 | 8: return LineMark::upDownLeft;
      case 1 | 2 | 8: return LineMark::leftRightDown;
      case 1 | 2 | 4: return LineMark::leftRightUp;
      case 15: return LineMark::crossing;
      default: return line.acrossPixels >= line.downPixels ? LineMark::across : LineMark::down;
    }
  }
  return line.row >= 0 ? LineMark::across : LineMark::down;
}

// A line straight across or down the whole cell (a grid line from it may go
// on to one side): a frame between the outside and what it frames, when
// every area of the cell lies wholly on one side of it.
struct Division {
  bool across;
  std::array<int, 16> side{};  // of each area: -1 above or left, 1 below or right
};
std::optional<Division> divisionBy(const ThinLine& line, const CellPixels& cell,
                                   const std::array<bool, 16>& isArea) {
  const bool down = line.column >= 0 && line.downPixels == cell.height;
  const bool across = !down && line.row >= 0 && line.acrossPixels == cell.width;
  if (!across && !down) return std::nullopt;
  const int at = across ? line.row : line.column;
  Division division{across};
  bool before = false, after = false;
  for (int c = 0; c < 16; ++c) {
    if (!isArea[c]) continue;
    const int mask = across ? cell.rowsWith(c) : cell.columnsWith(c);
    if ((mask >> at) != 0 && (mask & ((1 << at) - 1)) != 0) return std::nullopt;
    division.side[c] = (mask >> at) != 0 ? 1 : -1;
    (division.side[c] > 0 ? after : before) = true;
  }
  if (!before || !after) return std::nullopt;
  return division;
}

// A line's corner (one arm across, one down) with one area wholly in the
// quarter of the cell its arms enclose and one wholly outside it: the corner
// of a frame between the outside and what it frames.
struct Corner {
  bool right, below;  // where the arms go from the corner
  int inside, outside;
};
std::optional<Corner> cornerBetween(const ThinLine& line, const CellPixels& cell,
                                    const std::array<bool, 16>& isArea) {
  const int across = line.arms & 3, down = line.arms & 12;
  if (line.row < 0 || line.column < 0 || (across != 1 && across != 2) || (down != 4 && down != 8))
    return std::nullopt;
  Corner corner{across == 2, down == 8, -1, -1};
  std::array<int, 16> in{}, out{};
  for (int y = 0; y < cell.height; ++y)
    for (int x = 0; x < cell.width; ++x) {
      const int colour = cell.at[y][x];
      if (!isArea[colour]) continue;
      const bool inX = corner.right ? x > line.column : x < line.column;
      const bool inY = corner.below ? y > line.row : y < line.row;
      ++(inX && inY ? in : out)[colour];
    }
  for (int c = 0; c < 16; ++c) {
    if (!isArea[c]) continue;
    if (in[c] > 0 && out[c] > 0) return std::nullopt;
    int& side = in[c] > 0 ? corner.inside : corner.outside;
    if (side >= 0) return std::nullopt;
    side = c;
  }
  if (corner.inside < 0 || corner.outside < 0) return std::nullopt;
  return corner;
}

}  // namespace

CellReader::CellReader(TerminalKind kind, int scale)
    : kind_(kind),
      scale_(std::clamp(scale, 1, largestScale)),
      placed_(static_cast<size_t>(rows() * columns())),
      counts_(static_cast<size_t>(rows() * columns())) {}

CellReader::TextChange CellReader::readText(const Screen& screen, int row,
                                            const std::bitset<textColumns>& reread) {
  auto own = screenCells_.begin() + (row - 1) * textColumns;
  std::array<ScreenCell, textColumns> cells{};
  std::copy(own, own + textColumns, cells.begin());
  for (int column = 1; column <= textColumns; ++column) {
    if (!reread.test(static_cast<size_t>(column - 1))) continue;
    ScreenCell& cell = cells[static_cast<size_t>(column - 1)];
    cell = {};
    if (const auto glyph = cellGlyph(screen, row, column)) {
      cell = {ScreenCell::text, 0, glyph->code, glyph->colour};
    } else if (const auto placed = offGridGlyph(screen, row, column)) {
      cell = {ScreenCell::offGrid, static_cast<int16_t>(placed->top), placed->code, placed->colour};
    }
  }
  // Each word of the text in the middle of the terminal cells it covers, on
  // the middle row of the row's terminal rows, so that the words keep their
  // places in the picture (a year under its bar); an off-grid word on the
  // row its middle is in.
  std::vector<Placed> placed(static_cast<size_t>(scale_ * columns()));
  const auto inWord = [&](int c, const ScreenCell& first) {
    if (c > textColumns) return false;
    const ScreenCell& cell = cells[static_cast<size_t>(c - 1)];
    return cell.kind == first.kind && cell.code != ' ' && cell.glyphTop == first.glyphTop;
  };
  for (int start = 1; start <= textColumns;) {
    const ScreenCell& first = cells[static_cast<size_t>(start - 1)];
    if (first.kind == ScreenCell::picture || first.code == ' ') {
      ++start;
      continue;
    }
    int end = start + 1;  // past the word
    while (inWord(end, first)) ++end;
    int line = (scale_ - 1) / 2;
    if (first.kind == ScreenCell::offGrid)
      line =
          std::clamp((first.glyphTop + cellHeight / 2) * scale_ / cellHeight - (row - 1) * scale_,
                     0, scale_ - 1);
    const int length = end - start;
    const int left = (start - 1) * scale_ + length * (scale_ - 1) / 2;
    for (int i = 0; i < length; ++i) {
      const ScreenCell& cell = cells[static_cast<size_t>(start - 1 + i)];
      placed[static_cast<size_t>(line * columns() + left + i)] = {cell.code, cell.colour};
    }
    start = end;
  }
  TextChange change;
  auto band = placed_.begin() + (row - 1) * scale_ * columns();
  for (int column = 1; column <= textColumns; ++column) {
    const auto c = static_cast<size_t>(column - 1);
    bool differs = cells[c] != own[column - 1];
    for (int line = 0; line < scale_ && !differs; ++line) {
      const auto at = static_cast<std::ptrdiff_t>(line * columns() + (column - 1) * scale_);
      differs = !std::equal(placed.begin() + at, placed.begin() + at + scale_, band + at);
    }
    change.characters.set(c, differs);
    change.cells.set(c, cells[c].kind != own[column - 1].kind);
  }
  std::copy(cells.begin(), cells.end(), own);
  std::copy(placed.begin(), placed.end(), band);
  return change;
}

bool CellReader::recount(const Screen& screen, int row, int column) {
  bool changed = false;
  // Text is no part of the pictures around it: a figure that changes leaves
  // the cells beside it as they were.
  const bool text = screenCell(row, column).kind != ScreenCell::picture;
  for (int r = (row - 1) * scale_ + 1; r <= row * scale_; ++r)
    for (int c = (column - 1) * scale_ + 1; c <= column * scale_; ++c) {
      auto& counts = counts_[index(r, c)];
      const auto before = counts;
      counts.fill(0);
      if (!text) {
        const Box box = boxOf(r, c, scale_);
        for (int y = box.top; y < box.top + box.height; ++y) {
          const uint8_t* p = screen.row(y) + box.left;
          for (int x = 0; x < box.width; ++x) ++counts[p[x] & 0x0f];
        }
      }
      changed = changed || counts != before;
    }
  return changed;
}

void CellReader::readAll(const Screen& screen) {
  for (int row = 1; row <= textRows; ++row) readText(screen, row);
  for (int row = 1; row <= textRows; ++row)
    for (int column = 1; column <= textColumns; ++column) recount(screen, row, column);
}

TerminalCell CellReader::cell(const Screen& screen, int row, int column) const {
  const ScreenCell& under = screenCell((row - 1) / scale_ + 1, (column - 1) / scale_ + 1);
  if (under.kind != ScreenCell::picture) {
    const Placed& placed = placed_[index(row, column)];
    if (placed.code == 0 || placed.code == ' ') return {};
    return {placed.code, 0, kind_.colours == ColourMode::None ? uint8_t{0} : placed.colour, 0};
  }
  if (kind_.colours == ColourMode::None) return {};  // pictures need colours
  return pictureCell(screen, row, column);
}

std::array<int, 16> CellReader::featurePixels(const Screen& screen, int row, int column) const {
  const Box cell = boxOf(row, column, scale_);
  const Box first = boxOf(std::max(1, row - reach), std::max(1, column - reach), scale_);
  const Box last =
      boxOf(std::min(rows(), row + reach), std::min(columns(), column + reach), scale_);
  const int left = first.left, top = first.top;
  const int width = last.left + last.width - left, height = last.top + last.height - top;
  constexpr int largest = (2 * reach + 1) * cellWidth * (2 * reach + 1) * cellHeight;
  // The window's pixels, -1 where text stands: text is no part of a picture.
  std::array<int8_t, largest> colours;
  for (int y = 0; y < height; ++y) {
    const uint8_t* p = screen.row(top + y) + left;
    for (int x = 0; x < width; ++x) {
      const bool text = screenCell((top + y) / cellHeight + 1, (left + x) / cellWidth + 1).kind !=
                        ScreenCell::picture;
      colours[static_cast<size_t>(y * width + x)] =
          text ? int8_t{-1} : static_cast<int8_t>(p[x] & 0x0f);
    }
  }
  std::array<bool, largest> seen{};
  std::array<int, largest> stack;
  std::array<int, 16> pixels{};
  for (int y = cell.top - top; y < cell.top - top + cell.height; ++y)
    for (int x = cell.left - left; x < cell.left - left + cell.width; ++x) {
      const int start = y * width + x;
      const int colour = colours[static_cast<size_t>(start)];
      if (seen[static_cast<size_t>(start)] || colour < 0) continue;
      // The feature by its eight neighbours.
      int size = 0, depth = 0;
      stack[static_cast<size_t>(depth++)] = start;
      seen[static_cast<size_t>(start)] = true;
      while (depth > 0) {
        const int at = stack[static_cast<size_t>(--depth)];
        ++size;
        const int ax = at % width, ay = at / width;
        for (int ny = std::max(ay - 1, 0); ny <= std::min(ay + 1, height - 1); ++ny)
          for (int nx = std::max(ax - 1, 0); nx <= std::min(ax + 1, width - 1); ++nx) {
            const int next = ny * width + nx;
            if (seen[static_cast<size_t>(next)] || colours[static_cast<size_t>(next)] != colour)
              continue;
            seen[static_cast<size_t>(next)] = true;
            stack[static_cast<size_t>(depth++)] = next;
          }
      }
      pixels[static_cast<size_t>(colour)] += size;
    }
  return pixels;
}

uint8_t CellReader::smallFeatureQuarters(const Screen& screen, int row, int column, int colour,
                                         uint8_t covered) const {
  const Box cell = boxOf(row, column, scale_);
  const int firstRow = std::max(1, row - reach), firstColumn = std::max(1, column - reach);
  const Box first = boxOf(firstRow, firstColumn, scale_);
  const Box last =
      boxOf(std::min(rows(), row + reach), std::min(columns(), column + reach), scale_);
  const int left = first.left, top = first.top;
  const int width = last.left + last.width - left, height = last.top + last.height - top;
  constexpr int largest = (2 * reach + 1) * cellWidth * (2 * reach + 1) * cellHeight;
  constexpr int cellsAround = (2 * reach + 1) * (2 * reach + 1);
  const auto is = [&](int x, int y) {  // in the window's own coordinates
    const int sx = left + x, sy = top + y;
    return screenCell(sy / cellHeight + 1, sx / cellWidth + 1).kind == ScreenCell::picture &&
           (screen.row(sy)[sx] & 0x0f) == colour;
  };
  // The terminal cell of a pixel, among those within reach.
  const auto around = [&](int x, int y) {
    const int r = ((top + y + 1) * scale_ - 1) / cellHeight + 1 - firstRow;
    const int c = ((left + x + 1) * scale_ - 1) / cellWidth + 1 - firstColumn;
    return r * (2 * reach + 1) + c;
  };
  const int self = (row - firstRow) * (2 * reach + 1) + column - firstColumn;
  const auto quarterOf = [&](int x, int y) {
    return (top + y - cell.top >= cell.height / 2) * 2 + (left + x - cell.left >= cell.width / 2);
  };
  // Which feature each pixel was found in, from 1; a feature too large or
  // reaching the window's edge stops where it found so.
  std::array<uint8_t, largest> feature{};
  std::array<bool, 256> large{};
  std::array<int, largest> stack;
  uint8_t needed = 0;
  int features = 0;
  for (int y = cell.top - top; y < cell.top - top + cell.height; ++y)
    for (int x = cell.left - left; x < cell.left - left + cell.width; ++x) {
      if (!(covered >> quarterOf(x, y) & 1) || feature[static_cast<size_t>(y * width + x)] != 0 ||
          !is(x, y) || features == 255)
        continue;
      const auto id = static_cast<uint8_t>(++features);
      // The feature by its eight neighbours: its pixels by cell, and by
      // quarter of this cell.
      std::array<int, cellsAround> byCell{};
      std::array<int, 4> byQuarter{};
      int size = 0, depth = 0;
      stack[static_cast<size_t>(depth++)] = y * width + x;
      feature[static_cast<size_t>(y * width + x)] = id;
      while (depth > 0 && !large[id]) {
        const int at = stack[static_cast<size_t>(--depth)];
        const int ax = at % width, ay = at / width;
        const int in = around(ax, ay);
        ++byCell[static_cast<size_t>(in)];
        if (in == self) ++byQuarter[static_cast<size_t>(quarterOf(ax, ay))];
        large[id] = ++size > cellWidth * cellHeight || (ax == 0 && left > 0) ||
                    (ay == 0 && top > 0) || (ax == width - 1 && left + width < screenWidth) ||
                    (ay == height - 1 && top + height < screenHeight);
        for (int ny = std::max(ay - 1, 0); ny <= std::min(ay + 1, height - 1); ++ny)
          for (int nx = std::max(ax - 1, 0); nx <= std::min(ax + 1, width - 1); ++nx) {
            const int next = ny * width + nx;
            const uint8_t found = feature[static_cast<size_t>(next)];
            if (found == id || !is(nx, ny)) continue;
            // Part of one found before, which was too large.
            if (found != 0) large[id] = true;
            feature[static_cast<size_t>(next)] = id;
            stack[static_cast<size_t>(depth++)] = next;
          }
      }
      // A small feature, shown nowhere in the cell, that the cell holds the
      // most of (the first such cell where two hold as much).
      if (large[id] || size < smallestFeature) continue;
      bool shown = false;
      for (int q = 0; q < 4; ++q)
        shown = shown || (byQuarter[static_cast<size_t>(q)] > 0 && !(covered >> q & 1));
      bool most = true;
      for (int i = 0; i < cellsAround; ++i)
        most = most &&
               (byCell[static_cast<size_t>(i)] < byCell[static_cast<size_t>(self)] ||
                (i >= self && byCell[static_cast<size_t>(i)] == byCell[static_cast<size_t>(self)]));
      if (shown || !most) continue;
      const auto best = std::max_element(byQuarter.begin(), byQuarter.end()) - byQuarter.begin();
      needed |= static_cast<uint8_t>(1 << best);
    }
  return needed;
}

TerminalCell CellReader::pictureCell(const Screen& screen, int row, int column) const {
  const Box box = boxOf(row, column, scale_);
  const int screenRow = (row - 1) / scale_ + 1, screenColumn = (column - 1) / scale_ + 1;
  // The rows an off-grid glyph of the cell above or below takes are its
  // character's, shown there: black here.
  int masks[2][2] = {};  // from the glyph above and below: first row, end
  for (const int side : {0, 1}) {
    const int r = screenRow - 1 + 2 * side;
    if (r < 1 || r > textRows) continue;
    const ScreenCell& near = screenCell(r, screenColumn);
    if (near.kind != ScreenCell::offGrid) continue;
    masks[side][0] = near.glyphTop;
    masks[side][1] = near.glyphTop + cellHeight;
  }
  CellPixels cell;
  cell.left = box.left;
  cell.top = box.top;
  cell.width = box.width;
  cell.height = box.height;
  const int middleX = box.width / 2, middleY = box.height / 2;
  for (int y = 0; y < box.height; ++y) {
    const int sy = box.top + y;
    const uint8_t* p = screen.row(sy) + box.left;
    const bool masked =
        (sy >= masks[0][0] && sy < masks[0][1]) || (sy >= masks[1][0] && sy < masks[1][1]);
    for (int x = 0; x < box.width; ++x) {
      const int colour = masked ? 0 : p[x] & 0x0f;
      cell.at[y][x] = static_cast<uint8_t>(colour);
      ++cell.quarter[(y >= middleY) * 2 + (x >= middleX)][colour];
      ++cell.all[colour];
      ++cell.byRow[colour][y];
      ++cell.byColumn[colour][x];
    }
  }
  const std::array<int, 16>& all = cell.all;
  const auto& quarter = cell.quarter;

  // The lines among the colours (the one with the most pixels shown); the
  // rest are areas, and a cell of nothing but lines is all areas.
  std::optional<ThinLine> line;
  std::array<bool, 16> isLine{};
  for (int c = 0; c < 16; ++c) {
    if (all[c] == 0) continue;
    const auto thin = thinLine(screen, cell, c);
    if (!thin) continue;
    isLine[c] = true;
    if (!line || all[c] > all[line->colour]) line = thin;
  }
  bool allLines = true;
  for (int c = 0; c < 16; ++c) allLines = allLines && (all[c] == 0 || isLine[c]);
  if (allLines) {
    isLine.fill(false);
    line.reset();
  }

  if (!kind_.unicode) {
    // One colour a cell, with a line as the nearest ASCII character.
    int most = -1, second = -1;
    for (int c = 0; c < 16; ++c) {
      if (all[c] == 0 || isLine[c]) continue;
      if (most < 0 || all[c] > all[most]) {
        second = most;
        most = c;
      } else if (second < 0 || all[c] > all[second]) {
        second = c;
      }
    }
    if (line) {
      static constexpr char ascii[] = "-_||-|++++++++++";
      return {ascii[static_cast<int>(markOf(*line))], 0, static_cast<uint8_t>(line->colour),
              static_cast<uint8_t>(most)};
    }
    const int shown = second >= 0 && all[second] >= asciiFeaturePixels ? second : most;
    return {' ', 0, 0, static_cast<uint8_t>(shown)};
  }

  // Each area's weight, where more than two compete: its pixels in the
  // cell to the power 1.5 over the pixels of the features it has in the cell
  // (connected areas of its colour, as far as the cells around reach). A
  // background has many pixels around for those in the cell; a thin line or
  // a wheel few, though another feature of its colour lies beside it.
  std::optional<std::array<int, 16>> around;
  auto heavier = [&](int a, int b) {  // a weighs more than b
    if (!around) around = featurePixels(screen, row, column);
    const double wa = all[a] * std::sqrt(double(all[a])) * std::max((*around)[b], 1);
    const double wb = all[b] * std::sqrt(double(all[b])) * std::max((*around)[a], 1);
    return wa > wb;
  };
  const auto lineOn = [&](int background, LineMark mark) {
    return TerminalCell{TerminalCell::line, 0, static_cast<uint8_t>(line->colour),
                        static_cast<uint8_t>(background), mark};
  };
  std::array<bool, 16> isArea{};
  for (int c = 0; c < 16; ++c) isArea[c] = all[c] > 0 && !isLine[c];
  if (line) {
    // A frame between areas keeps its place and the side with more pixels;
    // the other side gives up its pixels here if each of its areas goes on
    // in the next cell beyond the line (black, the background, may be text
    // there). With one area kept, the line stands at the cell's edge on the
    // side given up, so that the area does not spill over it.
    if (const auto division = divisionBy(*line, cell, isArea)) {
      int pixelsAfter = 0, pixelsBefore = 0;
      for (int c = 0; c < 16; ++c)
        if (isArea[c]) (division->side[c] > 0 ? pixelsAfter : pixelsBefore) += all[c];
      const int droppedSide = pixelsBefore >= pixelsAfter ? 1 : -1;
      const int r = row + (division->across ? droppedSide : 0);
      const int c = column + (division->across ? 0 : droppedSide);
      const bool inside = r >= 1 && r <= rows() && c >= 1 && c <= columns();
      bool goesOn = true;
      int kept = -1, keptAreas = 0;
      for (int colour = 0; colour < 16; ++colour) {
        if (!isArea[colour]) continue;
        if (division->side[colour] == droppedSide) {
          goesOn = goesOn && (colour == 0 || (inside && counts_[index(r, c)][colour] > 0));
        } else {
          kept = colour;
          ++keptAreas;
        }
      }
      if (goesOn && keptAreas == 1) {
        if (division->across)
          return lineOn(kept, droppedSide > 0 ? LineMark::lowerEighth : LineMark::upperEighth);
        return lineOn(kept, droppedSide > 0 ? LineMark::rightEighth : LineMark::leftEighth);
      }
      if (goesOn)
        for (int colour = 0; colour < 16; ++colour)
          if (isArea[colour] && division->side[colour] == droppedSide) isArea[colour] = false;
    } else if (const auto corner = cornerBetween(*line, cell, isArea)) {
      // So does a frame's corner between two areas: given up inside, the
      // corner on the outside; given up outside, the longer arm at the edge.
      const bool insideDropped = all[corner->inside] < all[corner->outside];
      const int dropped = insideDropped ? corner->inside : corner->outside;
      const int r = row + (corner->below == insideDropped ? 1 : -1);
      const int c = column + (corner->right == insideDropped ? 1 : -1);
      const bool goesOn =
          dropped == 0 || (r >= 1 && r <= rows() && counts_[index(r, column)][dropped] > 0) ||
          (c >= 1 && c <= columns() && counts_[index(row, c)][dropped] > 0);
      if (goesOn && insideDropped) return lineOn(corner->outside, markOf(*line));
      if (goesOn && line->acrossPixels >= line->downPixels)
        return lineOn(corner->inside, corner->below ? LineMark::upperEighth : LineMark::lowerEighth);
      if (goesOn)
        return lineOn(corner->inside, corner->right ? LineMark::leftEighth : LineMark::rightEighth);
    }
  }
  // The two heaviest areas, then the thinner of them.
  int first = -1, second = -1, areas = 0;
  for (int c = 0; c < 16; ++c) areas += isArea[c];
  for (int c = 0; c < 16; ++c) {
    if (!isArea[c]) continue;
    if (areas <= 2) {
      (first < 0 ? first : second) = c;
    } else if (first < 0 || heavier(c, first)) {
      second = first;
      first = c;
    } else if (second < 0 || heavier(c, second)) {
      second = c;
    }
  }
  // A line on one area is its mark; beside two, it gives way to them.
  if (line && second < 0) return lineOn(first, markOf(*line));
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
    // thin one nothing (a band through the middle of the cell), it keeps the
    // half where it has the most, upper or lower for a band across the cell,
    // left or right for one down it, so that a band stays a band from cell
    // to cell and does not break into dashes.
    quarters = 0;
    for (int q = 0; q < 4; ++q)
      if (quarter[q][thin] >= quarter[q][thick]) quarters |= static_cast<uint8_t>(1 << q);
    if (quarters == 0) {
      const int columnsWith = std::popcount(static_cast<unsigned>(cell.columnsWith(thin)));
      const int rowsWith = std::popcount(static_cast<unsigned>(cell.rowsWith(thin)));
      const bool across = columnsWith * cell.height >= rowsWith * cell.width;
      const int firstHalf =
          across ? quarter[0][thin] + quarter[1][thin] : quarter[0][thin] + quarter[2][thin];
      const int secondHalf =
          across ? quarter[2][thin] + quarter[3][thin] : quarter[1][thin] + quarter[3][thin];
      quarters = halfOfCell(across, firstHalf >= secondHalf);
    }
  }
  // A small feature of the thick colour that the thin one covers in every
  // quarter it has here (a hub in its tyre) takes back the quarter that
  // holds most of it, so long as the thin colour keeps one.
  bool thickCovered = false;
  for (int q = 0; q < 4; ++q)
    thickCovered = thickCovered || (quarters >> q & 1 && quarter[q][thick] > 0);
  if (thickCovered) {
    const uint8_t needed = smallFeatureQuarters(screen, row, column, thick, quarters);
    if ((quarters & ~needed) != 0) quarters &= static_cast<uint8_t>(~needed);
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
  // By LineMark.
  static constexpr std::string_view lineMarks[] = {
      "\u2594", "\u2581", "\u258F", "\u2595", "\u2500", "\u2502", "\u250C", "\u2510",
      "\u2514", "\u2518", "\u251C", "\u2524", "\u252C", "\u2534", "\u253C",
  };
  const auto code = static_cast<unsigned char>(cell.code);
  if (code >= 32 && code <= 126) return {ascii + (code - 32), 1};
  if (cell.code == TerminalCell::line) return lineMarks[static_cast<size_t>(cell.mark)];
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
