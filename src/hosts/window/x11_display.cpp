#include "hosts/window/x11_display.h"

#include <SDL_syswm.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "hosts/window/library_function.h"

namespace dc {

namespace {

// Xlib's own word on a server that has gone is a line of its internals and
// the end of the process; ours says what happened. The process ends as Xlib
// would end it.
int sayDisplayLost(Display*) {
  std::fputs("debtclock: the display was lost\n", stderr);
  std::exit(1);
}

// SDL wakes a wait for events by sending the window an event through a
// second connection; one sent as the window closes reaches a window already
// gone, and Xlib's own handler would end the process with status 1 for it.
XErrorHandler otherErrors = nullptr;
int passLateWakeUp(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return otherErrors != nullptr ? otherErrors(display, error) : 0;
}

}  // namespace

// Xlib's functions, from the copy SDL's X11 driver has loaded.
struct X11Display::Xlib {
  void* library = loadedLibrary("libX11.so.6");
  decltype(XInternAtom)* internAtom = DEBTCLOCK_FROM(library, XInternAtom);
  decltype(XDefaultRootWindow)* rootWindow = DEBTCLOCK_FROM(library, XDefaultRootWindow);
  decltype(XGetWindowProperty)* getProperty = DEBTCLOCK_FROM(library, XGetWindowProperty);
  decltype(XGetGeometry)* getGeometry = DEBTCLOCK_FROM(library, XGetGeometry);
  decltype(XFree)* release = DEBTCLOCK_FROM(library, XFree);

  bool complete() const {
    return internAtom && rootWindow && getProperty && getGeometry && release;
  }
};

// Before SDL: it keeps the handler it finds and gives it back as it closes
// the display, the moment a late wake-up's error comes in.
void X11Display::handleErrors() {
  static bool done = false;
  void* xlib = done ? nullptr : dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
  done = true;
  if (xlib == nullptr) return;
  if (auto set = DEBTCLOCK_FROM(xlib, XSetIOErrorHandler)) set(sayDisplayLost);
  if (auto set = DEBTCLOCK_FROM(xlib, XSetErrorHandler)) otherErrors = set(passLateWakeUp);
}

std::optional<X11Display> X11Display::of(SDL_Window* window) {
  const auto wmInfo = DEBTCLOCK_FROM(loadedLibrary("libSDL2-2.0.so.0"), SDL_GetWindowWMInfo);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (wmInfo == nullptr || wmInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return std::nullopt;
  static const Xlib xlib;
  if (!xlib.complete()) return std::nullopt;

  return X11Display(&xlib, info.info.x11.display);
}

bool X11Display::hasWindowManager() const {
  // A window manager of our day names its own window on the root window.
  auto* display = static_cast<Display*>(display_);
  const Atom check = xlib_->internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (xlib_->getProperty(display, xlib_->rootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                         &format, &count, &after, &data) != Success ||
      data == nullptr)
    return false;
  xlib_->release(data);
  return count == 1;
}

std::optional<SDL_Rect> X11Display::screenArea() const {
  auto* display = static_cast<Display*>(display_);
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  if (!xlib_->getGeometry(display, xlib_->rootWindow(display), &root, &x, &y, &width, &height,
                          &border, &depth))
    return std::nullopt;
  return SDL_Rect{0, 0, static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace dc
