#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "support/png_read.h"
#include "support/run_clock.h"

namespace dc::test {

// The screens of a headless run: its text dumps' rows and its screenshots.
using Rows = std::vector<std::string>;

// The dump of `seconds`, which the test cannot do without.
Rows screenOf(const ClockRun& run, const std::string& seconds);

// The texts of a row from a column on, "" past its end (dumped rows end at
// their last character).
std::string from(const Rows& rows, int row, int column);

// The screenshot at `path`; a failure, and a blank picture, without it.
IndexedImage shot(const std::filesystem::path& path);

// The colours of the lit pixels of a text cell, as one colour or -1 for a
// mixture (0 for an empty cell).
int cellColour(const IndexedImage& image, int row, int column);

// The ten axis numbers at x 0..15, y 221..416: the colours their pixels
// show and how many are lit. Drawn twice with Xor they would vanish.
struct AxisDigits {
  int lit = 0;
  int otherColours = 0;  // lit pixels of any colour but the expected one
};
AxisDigits axisDigits(const IndexedImage& image, int colour);

inline const std::string keyPrompt = "Press [H]elp, [Q]uit, [T]oggle";
inline const std::string paradeTitle = "Debt Increase in Automobile Equivalents";
// With the built-in figures at noon on 15 March 1993: day index
// 15 + 5 x 30.41666 = 167, debt = 4217332692117 + (43200 + 167 x 86400) x
// 483e9 / 31536000 = 4,438,983,383,787; / 248,709,872 = 17,848.04.
inline const std::string perCapitaLine =
    std::string(37, ' ') + "Debt Burden per Capita = $17,848.04";

}  // namespace dc::test
