#pragma once
#include <SDL.h>

#include <optional>

namespace dc {

// What SDL does not tell about the X display a window is on: whether a
// window manager runs there, and the size of the screen now. Full screen is
// something a window asks of its window manager; on a display with none (a
// wall display's bare X server) nothing answers, and the window has to cover
// the screen itself and follow it when it is resized, which SDL does not
// notice.
class X11Display {
 public:
  // Xlib's errors in our words (a lost display), and an error SDL's own
  // wake-ups cause as the window closes passed over; called before SDL
  // starts. Nothing where there is no Xlib.
  static void handleErrors();
  // Nothing for a window that is not on X11.
  static std::optional<X11Display> of(SDL_Window* window);

  bool hasWindowManager() const;
  // The whole X screen, asked of the server: one round trip.
  std::optional<SDL_Rect> screenArea() const;

 private:
  struct Xlib;
  X11Display(const Xlib* xlib, void* display) : xlib_(xlib), display_(display) {}
  const Xlib* xlib_;
  void* display_;
};

}  // namespace dc
