#pragma once
#include <string>

#include "platform/screen.h"

namespace dc {

// A rectangle of the screen shown at a whole multiple: `x`, `y`, `width`
// and `height` in the terminal's pixels, from the image's top left, each of
// them a terminal pixel of the screen's pixel (x / scale, y / scale).
struct ImageRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Appends the rectangle as one sixel image, drawn from the cursor's cell:
// pixels square, the colours it uses defined in its registers (sixel gives
// them in whole percents, so 85 comes out as 84 or 87 by the terminal's
// rounding), each band of six rows run-length coded colour by colour.
void appendSixel(const Screen& screen, int scale, ImageRect rect, std::string& out);

}  // namespace dc
