#pragma once

namespace dc {

struct Program;

// The page of background data with the house-equivalent figures of the
// running debt; returns after the closing entry.
void showBackgroundScreen(Program& program);

}  // namespace dc
