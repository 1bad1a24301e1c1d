// Prints the state of the X server's screen saver, as its MIT-SCREEN-SAVER
// extension reports it: "on" while it blanks the screen, "off" while it
// waits for the idle time-out, "disabled" while it cannot start at all
// (its time-out is 0 or a client holds it off).
//
// usage: screen_saver_state   (DISPLAY names the server)
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "screen_saver_state: cannot open the display\n");
    return 1;
  }
  int event = 0, error = 0;
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  if (!XScreenSaverQueryExtension(display, &event, &error) || info == nullptr ||
      !XScreenSaverQueryInfo(display, DefaultRootWindow(display), info)) {
    std::fprintf(stderr, "screen_saver_state: the server has no screen saver extension\n");
    return 1;
  }
  const char* state = info->state == ScreenSaverOn    ? "on"
                      : info->state == ScreenSaverOff ? "off"
                                                      : "disabled";
  std::printf("%s\n", state);
  XFree(info);
  XCloseDisplay(display);
  return 0;
}
