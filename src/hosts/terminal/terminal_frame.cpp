#include "hosts/terminal/terminal_frame.h"

#include <algorithm>
#include <bitset>
#include <cstring>

namespace dc {

namespace {

int digitCount(int n) { return n >= 10 ? 2 : 1; }

}  // namespace

void TerminalFrame::place(int rowOffset, int columnOffset, int scale) {
  rowOffset_ = rowOffset;
  columnOffset_ = columnOffset;
  if (scale != reader_.scale()) {
    reader_ = CellReader(kind_, scale);
    shown_.assign(static_cast<size_t>(reader_.rows() * reader_.columns()), TerminalCell{});
  }
  forget();
}

void TerminalFrame::forget() {
  stale_ = true;
  cursorRow_ = cursorColumn_ = 0;
  foreground_ = background_ = -1;
}

void TerminalFrame::redraw(const Screen& screen, std::string& out) {
  forget();
  // The terminal cleared in black, where it takes colours, so that the
  // margin round the screen is black.
  out += "\x1b[0";
  if (kind_.colours != ColourMode::None) {
    out += ';';
    appendColourParameters(out, kind_.colours, false, 0);
    background_ = 0;
  }
  out += "m\x1b[2J";
  // Every cell is written: a terminal may clear in its own colours.
  stale_ = false;
  for (int row = 1; row <= textRows; ++row)
    for (int column = 1; column <= textColumns; ++column) takePixels(screen, row, column);
  reader_.readAll(screen);
  for (int row = 1; row <= reader_.rows(); ++row)
    for (int column = 1; column <= reader_.columns(); ++column) {
      moveTo(row, column, out);
      const TerminalCell cell = reader_.cell(screen, row, column);
      shownAt(row, column) = cell;
      write(cell, out);
    }
}

void TerminalFrame::update(const Screen& screen, DirtyBand band, std::string& out) {
  if (stale_) {
    redraw(screen, out);
    return;
  }
  if (band.empty()) return;
  const int firstRow = std::max(band.top, 0) / cellHeight + 1;
  const int lastRow = std::min(band.bottom, screenHeight - 1) / cellHeight + 1;
  // A cell's picture depends on the counts of the cells around it: every
  // cell within reach of one whose counts changed is read again. Text
  // counts for nothing, so a figure that changes is read alone (with the
  // rest of its word, which stands in the middle of its cells).
  using Columns = std::bitset<textColumns>;
  std::array<Columns, textRows + 1> changedCells{}, near{};
  bool changed = false;
  for (int row = firstRow; row <= lastRow; ++row)
    for (int column = 1; column <= textColumns; ++column)
      if (takePixels(screen, row, column)) {
        changedCells[static_cast<size_t>(row)].set(static_cast<size_t>(column - 1));
        changed = true;
      }
  if (!changed) return;
  // A glyph off the grid reaches into the rows above and below; the reach
  // of a cell of the terminal is within as many cells of the screen.
  const auto spreadRows = [&](int row, int by, const Columns& columns) {
    for (int r = std::max(1, row - by); r <= std::min(textRows, row + by); ++r)
      near[static_cast<size_t>(r)] |= columns;
  };
  for (int row = std::max(1, firstRow - 1); row <= std::min(textRows, lastRow + 1); ++row) {
    Columns reread;
    for (int r = std::max(1, row - 1); r <= std::min(textRows, row + 1); ++r)
      reread |= changedCells[static_cast<size_t>(r)];
    const CellReader::TextChange text = reader_.readText(screen, row, reread);
    near[static_cast<size_t>(row)] |= text.characters;
    Columns spread = text.cells;
    for (int step = 1; step <= CellReader::reach; ++step)
      spread |= (text.cells << step) | (text.cells >> step);
    spreadRows(row, CellReader::reach, spread);
  }
  for (int row = firstRow; row <= lastRow; ++row) {
    const Columns& cells = changedCells[static_cast<size_t>(row)];
    if (cells.none()) continue;
    Columns recounted;
    for (int column = 1; column <= textColumns; ++column)
      if (cells.test(static_cast<size_t>(column - 1)) && reader_.recount(screen, row, column))
        recounted.set(static_cast<size_t>(column - 1));
    spreadRows(row, 1, cells);
    Columns spread = recounted;
    for (int step = 1; step <= CellReader::reach; ++step)
      spread |= (recounted << step) | (recounted >> step);
    spreadRows(row, CellReader::reach, spread);
  }
  const int scale = reader_.scale();
  for (int row = 1; row <= textRows; ++row)
    for (int column = 1; column <= textColumns; ++column) {
      if (!near[static_cast<size_t>(row)].test(static_cast<size_t>(column - 1))) continue;
      for (int r = (row - 1) * scale + 1; r <= row * scale; ++r)
        for (int c = (column - 1) * scale + 1; c <= column * scale; ++c) refresh(screen, r, c, out);
    }
}

void TerminalFrame::refresh(const Screen& screen, int row, int column, std::string& out) {
  const TerminalCell cell = reader_.cell(screen, row, column);
  TerminalCell& shown = shownAt(row, column);
  if (cell == shown) return;
  shown = cell;
  moveTo(row, column, out);
  write(cell, out);
}

bool TerminalFrame::takePixels(const Screen& screen, int row, int column) {
  const int left = (column - 1) * cellWidth;
  bool changed = false;
  for (int y = (row - 1) * cellHeight; y < row * cellHeight; ++y) {
    uint8_t* kept = pixels_[static_cast<size_t>(y)].data() + left;
    const uint8_t* now = screen.row(y) + left;
    if (std::memcmp(kept, now, cellWidth) == 0) continue;
    std::memcpy(kept, now, cellWidth);
    changed = true;
  }
  return changed;
}

bool TerminalFrame::fitsColours(const TerminalCell& cell) const {
  if (kind_.colours == ColourMode::None) return true;
  if (cell.background != background_) return false;
  return cell.code == ' ' || cell.foreground == foreground_;
}

void TerminalFrame::moveTo(int row, int column, std::string& out) {
  if (row == cursorRow_ && column == cursorColumn_) return;
  if (row == cursorRow_ && column > cursorColumn_) {
    const int gap = column - cursorColumn_;
    // Stepping over a few cells by writing them again is shorter than a
    // cursor move when they need no colour change.
    const int moveBytes = gap == 1 ? 3 : 3 + digitCount(gap);
    int rewriteBytes = 0;
    for (int c = cursorColumn_; c < column && rewriteBytes < moveBytes; ++c) {
      const TerminalCell& cell = shownAt(row, c);
      if (!fitsColours(cell)) {
        rewriteBytes = moveBytes;
        break;
      }
      rewriteBytes += static_cast<int>(cellText(cell).size());
    }
    if (rewriteBytes < moveBytes) {
      for (int c = cursorColumn_; c < column; ++c) out += cellText(shownAt(row, c));
    } else if (gap == 1) {
      out += "\x1b[C";
    } else {
      out += "\x1b[" + std::to_string(gap) + "C";
    }
  } else if (column + columnOffset_ == 1) {
    out += "\x1b[" + std::to_string(row + rowOffset_) + "H";
  } else {
    out += "\x1b[" + std::to_string(row + rowOffset_) + ';' +
           std::to_string(column + columnOffset_) + "H";
  }
  cursorRow_ = row;
  cursorColumn_ = column;
}

void TerminalFrame::write(const TerminalCell& cell, std::string& out) {
  const bool colours = kind_.colours != ColourMode::None;
  const bool needsForeground = colours && cell.code != ' ' && cell.foreground != foreground_;
  const bool needsBackground = colours && cell.background != background_;
  if (needsForeground || needsBackground) {
    out += "\x1b[";
    if (needsForeground) appendColourParameters(out, kind_.colours, true, cell.foreground);
    if (needsForeground && needsBackground) out += ';';
    if (needsBackground) appendColourParameters(out, kind_.colours, false, cell.background);
    out += 'm';
    if (needsForeground) foreground_ = cell.foreground;
    if (needsBackground) background_ = cell.background;
  }
  out += cellText(cell);
  // With autowrap off the cursor stays on the last column; terminals differ
  // in what they make of that, so it is found again by a move.
  if (++cursorColumn_ > reader_.columns()) cursorRow_ = cursorColumn_ = 0;
}

}  // namespace dc
