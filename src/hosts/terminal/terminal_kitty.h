#pragma once
#include <cstdint>
#include <string>

#include "hosts/terminal/terminal_sixel.h"
#include "platform/screen.h"

namespace dc {

// Appends a rectangle of the screen (as appendSixel takes it) as one image
// of the kitty graphics protocol, sent and shown at the cursor's cell,
// `xOffset` and `yOffset` pixels into it: 24-bit pixels, deflated, in
// base64 chunks. The image and its one placement have the id `id`, so that
// the next one of that id takes its place; the cursor stays, and the
// terminal sends no answer.
void appendKittyImage(const Screen& screen, int scale, ImageRect rect, uint32_t id, int xOffset,
                      int yOffset, std::string& out);
// Removes every image the terminal shows, and frees them.
extern const std::string_view kittyDeleteAll;

}  // namespace dc
