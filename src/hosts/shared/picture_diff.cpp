/*
 * Compares and copies single rows for ShownScreen::take, working on inclusive column ranges.
 */
#include "hosts/shared/picture_diff.h"

#include <cstring>

namespace dc {

bool ShownScreen::changedColumns(const uint8_t* row, int y, int& first, int& last) const {
  const uint8_t* shown = this->row(y);
  if (std::memcmp(row, shown, screenWidth) == 0) return false;
  // The rows are known to differ here, so both scans stop inside the row without a bounds check.
  first = 0;
  while (row[first] == shown[first]) ++first;
  last = screenWidth - 1;
  while (row[last] == shown[last]) --last;
  return true;
}

void ShownScreen::takeRow(const uint8_t* row, int y, int first, int last) {
  std::memcpy(rows_[static_cast<size_t>(y)].data() + first, row + first,
              static_cast<size_t>(last - first + 1));
}

}  // namespace dc
