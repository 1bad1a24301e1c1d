#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "hosts/shared/desktop_window.h"
#include "platform/rect.h"
#include "platform/screen.h"

namespace dc {

// The screen painted into a buffer of window pixels through the palette, for
// a picture at its place in a window: each screen row once, copied down for
// the rest of its height. The pixels are 1 to 4 bytes, in this machine's
// byte order; the map of window columns to screen columns is made once, when
// the picture's place changes, not at every frame.
class PicturePainter {
 public:
  // For a picture at `area` in pixels of `bytesPerPixel` bytes, the
  // palette's 16 colours given in that pixel format.
  void fitTo(const WindowArea& area, int bytesPerPixel, const std::array<uint32_t, 16>& colours);

  // A block of the screen into the buffer whose picture's top left pixel is
  // at `origin`, `pitch` bytes a line.
  void paint(const Screen& screen, const Rect& block, uint8_t* origin, int pitch) const;

  const PixelEdges& edges() const { return edges_; }

 private:
  template <typename Pixel>
  void paintAs(const Screen& screen, const Rect& block, uint8_t* origin, int pitch) const;

  PixelEdges edges_;
  int bytesPerPixel_ = 4;
  std::vector<uint16_t> screenColumn_;  // per column of the picture
  std::array<uint32_t, 16> colours_{};
};

}  // namespace dc
