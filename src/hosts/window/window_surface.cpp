#include "hosts/window/window_surface.h"

#include "platform/screen.h"

namespace dc {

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
  std::array<uint32_t, 16> colours;
  for (size_t i = 0; i < colours.size(); ++i)
    colours[i] = sdl_->MapRGB(surface->format, palette[i].r, palette[i].g, palette[i].b);
  painter_.fitTo(fitPicture(width_, height_), surface->format->BytesPerPixel, colours);
  black_ = sdl_->MapRGB(surface->format, 0, 0, 0);
}

void WindowSurface::clear() { sdl_->FillRect(surface_, nullptr, black_); }

void WindowSurface::paint(const Screen& screen, const Rect& block) {
  const WindowArea& area = painter_.edges().area;
  uint8_t* origin = static_cast<uint8_t*>(surface_->pixels) + area.y * surface_->pitch +
                    area.x * surface_->format->BytesPerPixel;
  painter_.paint(screen, block, origin, surface_->pitch);
}

SDL_Rect WindowSurface::rectOf(const Rect& block) const {
  const WindowArea area = painter_.edges().areaOf(block);
  return {area.x, area.y, area.width, area.height};
}

}  // namespace dc
