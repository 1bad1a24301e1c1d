#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/rect.h"
#include "platform/screen.h"

namespace dc {

// What a display shows, as colour indices, against which a screen's changes
// are found: a host sends only the blocks that differ.
class ShownScreen {
 public:
  // Takes the rows of `band` that differ from what is shown, in runs of
  // adjacent changed rows, each as one block (a Rect) over the columns that changed
  // in any of its rows; `send(block)` is called for each once its rows are
  // taken, so it may read them from either. With `whole`, every row of the
  // band counts as changed, all of it.
  template <typename Send>
  void take(const Screen& screen, DirtyBand band, bool whole, Send&& send) {
    if (band.empty()) return;
    int top = -1, left = screenWidth, right = -1;
    for (int y = band.top; y <= band.bottom; ++y) {
      int first = 0, last = screenWidth - 1;
      if (!whole && !changedColumns(screen.row(y), y, first, last)) {
        if (top >= 0) send(blockOf(left, top, right, y - 1));
        top = -1, left = screenWidth, right = -1;
        continue;
      }
      takeRow(screen.row(y), y, first, last);
      if (top < 0) top = y;
      left = first < left ? first : left;
      right = last > right ? last : right;
    }
    if (top >= 0) send(blockOf(left, top, right, band.bottom));
  }

  const uint8_t* row(int y) const { return rows_[static_cast<size_t>(y)].data(); }

 private:
  static Rect blockOf(int left, int top, int right, int bottom) {
    return {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
            static_cast<int16_t>(bottom)};
  }
  // The columns in which `row` differs from shown row `y`; false when none.
  bool changedColumns(const uint8_t* row, int y, int& first, int& last) const;
  void takeRow(const uint8_t* row, int y, int first, int last);

  std::array<std::array<uint8_t, screenWidth>, screenHeight> rows_{};
};

}  // namespace dc
