#pragma once
#include <cstdint>
#include <optional>

#include "platform/colour.h"
#include "platform/screen.h"

namespace dc {

// A circle, ellipse or elliptic arc around (cx, cy), traced by the midpoint
// method on the circle of the rounded radius. An aspect up to 1 shortens the
// vertical half-axis to radius * aspect, one above 1 the horizontal half-axis
// to radius / aspect. Angles are radians counter-clockwise from the right;
// with only some given the arc runs from start (default 0) to end (default
// all the way round), through angle 0 when start > end. A negative angle also
// draws a line from the centre to that end. Off-screen points are skipped;
// lastPoint becomes the centre.
// Error 5: text mode, a colour neither Current nor one of the 16, negative radius, an angle beyond
// 2 pi in magnitude. Error 6: radius rounding above 32767.
void drawArc(Screen& screen, int16_t cx, int16_t cy, double radius, Colour colour,
             std::optional<double> start = std::nullopt, std::optional<double> end = std::nullopt,
             std::optional<double> aspect = std::nullopt);

}  // namespace dc
