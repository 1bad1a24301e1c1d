#pragma once
#include <cstdint>
#include <optional>

#include "platform/screen.h"

namespace dc {

// Every primitive draws into the Screen only. Colours are 0..15, or -1 for
// the current text colour. Coordinates are pixels, (0, 0) top left; lines,
// boxes, points and fills are clipped to the screen without any report.

void drawLine(Screen& screen, int x1, int y1, int x2, int y2, int colour);
void drawLineTo(Screen& screen, int x2, int y2, int colour);  // from lastPoint
void drawBox(Screen& screen, int x1, int y1, int x2, int y2, int colour);
void fillBox(Screen& screen, int x1, int y1, int x2, int y2, int colour);
void plotPoint(Screen& screen, int x, int y, int colour);

// The checks every drawing operation makes first: the 640 x 480 mode must be
// selected (else error 5), and a colour must be -1 (the text colour) or 0..15
// (else error 5). drawingColour returns the colour to draw with.
void requireGraphicsMode(const Screen& screen);
uint8_t drawingColour(const Screen& screen, int colour);

// A real coordinate as the primitives take it: nearest whole pixel, ties to
// even; beyond the 16-bit range raises error 6.
int16_t pixelCoordinate(double value);

}  // namespace dc
