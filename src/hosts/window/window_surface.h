#pragma once
#include <SDL.h>

#include "hosts/window/picture_painter.h"
#include "hosts/window/sdl_library.h"
#include "platform/rect.h"
#include "platform/screen.h"

namespace dc {

// The screen painted into a window's own surface: the palette in the
// surface's pixel format and the picture's place on it, made again when
// the surface changes (the window resized, full screen).
class WindowSurface {
 public:
  explicit WindowSurface(const SdlLibrary& sdl) : sdl_(&sdl) {}

  // Whether `surface` is the one the layout was made for, at its size and
  // pixel format.
  bool fits(const SDL_Surface* surface) const;
  // Makes the layout for `surface`, or only paints on it from now on where
  // it has the size and format of the last.
  void fitTo(SDL_Surface* surface);

  // The whole surface black: the bars beside the picture.
  void clear();
  // A block of the screen through the palette onto the surface: one surface
  // line per screen row, copied down for the rest of its height.
  void paint(const Screen& screen, const Rect& block);
  // The surface rectangle that shows a block; empty when the block falls
  // between surface pixels of a shrunken picture.
  SDL_Rect rectOf(const Rect& block) const;

 private:
  const SdlLibrary* sdl_;
  SDL_Surface* surface_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  Uint32 format_ = 0;
  PicturePainter painter_;
  Uint32 black_ = 0;
};

}  // namespace dc
