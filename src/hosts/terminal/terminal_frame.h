#pragma once
#include <array>
#include <string>
#include <vector>

#include "hosts/terminal/terminal_cells.h"
#include "platform/screen.h"

namespace dc {

// Keeps what the terminal shows of the screen, cell by cell, and writes the
// bytes that bring it up to date: only the cells that changed, with the
// fewest cursor moves and colour changes it can find, so that a tick over a
// slow line costs a few dozen bytes. The screen stands at an origin in the
// terminal (its middle, in a larger one), each of its cells over scale x
// scale of the terminal's, the rest black; the terminal is expected to have
// autowrap off.
class TerminalFrame {
 public:
  explicit TerminalFrame(TerminalKind kind) : kind_(kind), reader_(kind) {}

  // Where the screen's top left cell stands in the terminal, from 0, and
  // the terminal's cells across and down each of the screen's takes; the
  // next update redraws everything.
  void place(int rowOffset, int columnOffset, int scale = 1);
  TerminalKind kind() const { return kind_; }

  // Appends to `out` what changed in the text rows that the band of pixel
  // rows touches.
  void update(const Screen& screen, DirtyBand band, std::string& out);
  // Appends a clear of the terminal and the whole screen.
  void redraw(const Screen& screen, std::string& out);
  // Something else was written: the cursor and colours are no longer known,
  // and the next update redraws everything.
  void forget();
  // True until the next update draws the whole screen.
  bool stale() const { return stale_; }

 private:
  void moveTo(int row, int column, std::string& out);
  bool fitsColours(const TerminalCell& cell) const;
  void write(const TerminalCell& cell, std::string& out);
  // Takes the cell's pixels; false when they are the ones it had.
  bool takePixels(const Screen& screen, int row, int column);
  // Writes the cell where it differs from what the terminal shows.
  void refresh(const Screen& screen, int row, int column, std::string& out);
  TerminalCell& shownAt(int row, int column) {
    return shown_[static_cast<size_t>((row - 1) * reader_.columns() + column - 1)];
  }

  TerminalKind kind_;
  CellReader reader_;
  int rowOffset_ = 0;
  int columnOffset_ = 0;
  std::vector<TerminalCell> shown_ =
      std::vector<TerminalCell>(static_cast<size_t>(textRows * textColumns));
  // The pixels the shown cells were read from: a cell whose pixels have not
  // changed is not read again, which spares most of the work of a tick.
  std::array<std::array<uint8_t, screenWidth>, screenHeight> pixels_{};
  bool stale_ = true;  // shown_ does not hold what the terminal shows
  // Where the cursor stands (the terminal's row and column of the screen,
  // from 1), 0 when not known.
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  // The colours in force, -1 when not known.
  int foreground_ = -1;
  int background_ = -1;
};

}  // namespace dc
