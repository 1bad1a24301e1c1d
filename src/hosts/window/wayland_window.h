#pragma once
#include <SDL.h>

#include <memory>
#include <vector>

#include "hosts/window/sdl_library.h"

namespace dc {

// What SDL does not do well for a window on Wayland: its pixels, and
// holding the screen saver off.
//
// SDL's Wayland driver has no surface of its own to draw into, only OpenGL,
// which would draw the whole window again for every change; here the
// picture goes into shared-memory buffers on a surface above SDL's, handed
// to the compositor with just the rectangles that changed, as SDL's X11
// surface does.
//
// A buffer the compositor still reads is not drawn into: the next frame
// takes another, which first copies from the newest what it missed.
//
// On an output of scale 2 or more the buffers hold the output's own pixels,
// the window's size times the scale, so that the compositor shows them
// without enlarging (and, with a linear filter, blurring) them.
class WaylandWindow {
 public:
  // Nothing for a window that is not on Wayland, or where the compositor
  // offers no shared memory.
  static std::unique_ptr<WaylandWindow> of(SDL_Window* window, const SdlLibrary& sdl);
  ~WaylandWindow();
  WaylandWindow(const WaylandWindow&) = delete;
  WaylandWindow& operator=(const WaylandWindow&) = delete;

  // A buffer for a window of `width` x `height` (the desktop's units) to
  // draw the next frame into, as a surface of that size times the output's
  // scale, showing what the window shows now; null when every buffer is
  // still with the compositor or none can be made. A buffer new since the
  // last frame must be drawn whole.
  struct Frame {
    SDL_Surface* surface = nullptr;
    bool whole = false;
  };
  Frame next(int width, int height);
  // Hands the frame's buffer to the compositor: `changed` are the buffer's
  // rectangles drawn (all of it when `whole`), which the other buffers now
  // lack.
  void present(bool whole, const std::vector<SDL_Rect>& changed);

  // Whether the compositor is to keep the screen awake while the window
  // shows. SDL's own inhibitor, once made, is never let go where the
  // desktop has no screen saver on D-Bus, so the window keeps its own.
  void holdScreenAwake(bool hold);

  struct Client;  // libwayland-client's functions
  struct Buffer;
  struct Output;
  struct Events;

 private:
  WaylandWindow(const Client& client, const SdlLibrary& sdl, void* display, void* surface);
  void releaseAll();
  Buffer* freeBuffer();
  std::unique_ptr<Buffer> makeBuffer(int width, int height);
  void showBackdrop();
  int outputScale() const;

  const Client& client_;
  const SdlLibrary& sdl_;
  void* display_;
  void* surface_;  // SDL's
  void* queue_ = nullptr;
  void* registry_ = nullptr;  // kept, for outputs plugged in later
  void* shm_ = nullptr;
  void* compositor_ = nullptr;
  void* subcompositor_ = nullptr;
  void* picture_ = nullptr;  // the surface the buffers go to
  void* subsurface_ = nullptr;
  void* idleManager_ = nullptr;  // zwp_idle_inhibit_manager_v1, where offered
  void* inhibitor_ = nullptr;
  std::vector<std::unique_ptr<Output>> outputs_;
  std::vector<void*> entered_;  // the outputs the picture is on
  int width_ = 0, height_ = 0;  // the window's, in the desktop's units
  int scale_ = 1;               // the buffers' pixels a unit
  std::vector<std::unique_ptr<Buffer>> buffers_;
  std::unique_ptr<Buffer> backdrop_;
  Buffer* drawing_ = nullptr;
  Buffer* shown_ = nullptr;  // the newest buffer handed over
};

}  // namespace dc
