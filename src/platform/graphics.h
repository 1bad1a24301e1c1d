#pragma once
#include <cstdint>
#include <optional>

#include "platform/colour.h"
#include "platform/rect.h"
#include "platform/screen.h"

namespace dc {

// Every primitive draws into the Screen only, in one of the 16 colours or
// Colour::Current, the text colour. Coordinates are pixels, (0, 0) top left; lines,
// boxes, points and fills are clipped to the screen without any report.

void drawLine(Screen& screen, int x1, int y1, int x2, int y2, Colour colour);
void drawLineTo(Screen& screen, int x2, int y2, Colour colour);  // from lastPoint
void drawBox(Screen& screen, int x1, int y1, int x2, int y2, Colour colour);
void fillBox(Screen& screen, int x1, int y1, int x2, int y2, Colour colour);
inline void drawBox(Screen& screen, const Rect& r, Colour colour) {
  drawBox(screen, r.x1, r.y1, r.x2, r.y2, colour);
}
inline void fillBox(Screen& screen, const Rect& r, Colour colour) {
  fillBox(screen, r.x1, r.y1, r.x2, r.y2, colour);
}
void plotPoint(Screen& screen, int x, int y, Colour colour);

// The checks every drawing operation makes first: the 640 x 480 mode must be
// selected (else error 5), and a colour must be Current (the text colour) or
// one of the 16 (else error 5). drawingColour returns the palette index to
// draw with.
void requireGraphicsMode(const Screen& screen);
uint8_t drawingColour(const Screen& screen, Colour colour);

// A real coordinate as the primitives take it: nearest whole pixel, ties to
// even; beyond the 16-bit range raises error 6.
int16_t pixelCoordinate(double value);

}  // namespace dc
