#include "hosts/window/window_surface.h"

#include <cstring>

#include "platform/screen.h"

namespace dc {

namespace {

// Three-byte pixels, kept in the surface's byte order.
struct Pixel24 {
  uint8_t bytes[3];
};
static_assert(sizeof(Pixel24) == 3);

template <typename Pixel>
Pixel fromMapped(Uint32 value) {
  return static_cast<Pixel>(value);
}
template <>
Pixel24 fromMapped<Pixel24>(Uint32 value) {
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
  return {{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
           static_cast<uint8_t>(value >> 16)}};
#else
  return {{static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
           static_cast<uint8_t>(value)}};
#endif
}

}  // namespace

bool WindowSurface::fits(const SDL_Surface* surface) const {
  return surface == surface_ && surface->w == width_ && surface->h == height_ &&
         surface->format->format == format_;
}

void WindowSurface::fitTo(SDL_Surface* surface) {
  const bool sameLayout =
      surface->w == width_ && surface->h == height_ && surface->format->format == format_;
  surface_ = surface;
  if (sameLayout) return;  // another buffer of the same window
  width_ = surface->w;
  height_ = surface->h;
  format_ = surface->format->format;
  edges_ = PixelEdges(fitPicture(width_, height_));
  screenColumn_.resize(static_cast<size_t>(edges_.area.width));
  for (int x = 0; x < edges_.area.width; ++x)
    screenColumn_[x] = static_cast<uint16_t>(edges_.screenColumnAt(x));
  for (size_t i = 0; i < colours_.size(); ++i)
    colours_[i] = sdl_->MapRGB(surface->format, palette[i].r, palette[i].g, palette[i].b);
  black_ = sdl_->MapRGB(surface->format, 0, 0, 0);
}

void WindowSurface::clear() { sdl_->FillRect(surface_, nullptr, black_); }

template <typename Pixel>
void WindowSurface::paintAs(const Screen& screen, const Rect& block) const {
  std::array<Pixel, 16> colours;
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = fromMapped<Pixel>(colours_[i]);
  const int pitch = surface_->pitch;
  const int left = edges_.columns[block.x1];
  const int end = edges_.columns[block.x2 + 1];
  // The block's first pixel on the surface.
  uint8_t* origin = static_cast<uint8_t*>(surface_->pixels) + edges_.area.y * pitch +
                    (edges_.area.x + left) * static_cast<int>(sizeof(Pixel));
  const size_t lineBytes = static_cast<size_t>(end - left) * sizeof(Pixel);
  for (int y = block.y1; y <= block.y2; ++y) {
    const int first = edges_.rows[y];
    const int last = edges_.rows[y + 1];
    if (first == last) continue;
    uint8_t* line = origin + first * pitch;
    Pixel* out = reinterpret_cast<Pixel*>(line);
    const uint8_t* in = screen.row(y);
    // A pixel has four bit planes; nothing above them reaches the display.
    for (int x = left; x < end; ++x) out[x - left] = colours[in[screenColumn_[x]] & 0x0f];
    for (int row = first + 1; row < last; ++row) std::memcpy(origin + row * pitch, line, lineBytes);
  }
}

void WindowSurface::paint(const Screen& screen, const Rect& block) {
  switch (surface_->format->BytesPerPixel) {
    case 1: paintAs<Uint8>(screen, block); break;
    case 2: paintAs<Uint16>(screen, block); break;
    case 3: paintAs<Pixel24>(screen, block); break;
    default: paintAs<Uint32>(screen, block); break;
  }
}

SDL_Rect WindowSurface::rectOf(const Rect& block) const {
  const WindowArea area = edges_.areaOf(block);
  return {area.x, area.y, area.width, area.height};
}

}  // namespace dc
