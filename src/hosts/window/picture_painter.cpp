#include "hosts/window/picture_painter.h"

#include <bit>
#include <cstring>

namespace dc {

namespace {

// Three-byte pixels, kept in the machine's byte order.
struct Pixel24 {
  uint8_t bytes[3];
};
static_assert(sizeof(Pixel24) == 3);

template <typename Pixel>
Pixel fromMapped(uint32_t value) {
  return static_cast<Pixel>(value);
}
template <>
Pixel24 fromMapped<Pixel24>(uint32_t value) {
  if constexpr (std::endian::native == std::endian::little)
    return {{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
             static_cast<uint8_t>(value >> 16)}};
  else
    return {{static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
             static_cast<uint8_t>(value)}};
}

}  // namespace

void PicturePainter::fitTo(const WindowArea& area, int bytesPerPixel,
                           const std::array<uint32_t, 16>& colours) {
  edges_ = PixelEdges(area);
  bytesPerPixel_ = bytesPerPixel;
  colours_ = colours;
  screenColumn_.resize(static_cast<size_t>(area.width > 0 ? area.width : 0));
  for (int x = 0; x < area.width; ++x)
    screenColumn_[static_cast<size_t>(x)] = static_cast<uint16_t>(edges_.screenColumnAt(x));
}

template <typename Pixel>
void PicturePainter::paintAs(const Screen& screen, const Rect& block, uint8_t* origin,
                             int pitch) const {
  std::array<Pixel, 16> colours;
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = fromMapped<Pixel>(colours_[i]);
  const int left = edges_.columns[block.x1];
  const int end = edges_.columns[block.x2 + 1];
  // The block's first pixel.
  uint8_t* blockOrigin = origin + left * static_cast<int>(sizeof(Pixel));
  const size_t lineBytes = static_cast<size_t>(end - left) * sizeof(Pixel);
  for (int y = block.y1; y <= block.y2; ++y) {
    const int first = edges_.rows[y];
    const int last = edges_.rows[y + 1];
    if (first == last) continue;
    uint8_t* line = blockOrigin + first * pitch;
    Pixel* out = reinterpret_cast<Pixel*>(line);
    const uint8_t* in = screen.row(y);
    // A pixel has four bit planes; nothing above them reaches the display.
    for (int x = left; x < end; ++x) out[x - left] = colours[in[screenColumn_[x]] & 0x0f];
    for (int row = first + 1; row < last; ++row)
      std::memcpy(blockOrigin + row * pitch, line, lineBytes);
  }
}

void PicturePainter::paint(const Screen& screen, const Rect& block, uint8_t* origin,
                           int pitch) const {
  switch (bytesPerPixel_) {
    case 1: paintAs<uint8_t>(screen, block, origin, pitch); break;
    case 2: paintAs<uint16_t>(screen, block, origin, pitch); break;
    case 3: paintAs<Pixel24>(screen, block, origin, pitch); break;
    default: paintAs<uint32_t>(screen, block, origin, pitch); break;
  }
}

}  // namespace dc
