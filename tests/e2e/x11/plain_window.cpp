// A plain window that another program may draw into, as a screen saver's
// settings dialog holds one for its preview: it asks for the pointer's
// buttons, as a dialog's widget does, prints its id and stays until it is
// ended.
//
// usage: plain_window WIDTH HEIGHT   (DISPLAY names the server)
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: plain_window WIDTH HEIGHT\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "plain_window: cannot open the display\n");
    return 1;
  }
  const Window window = XCreateSimpleWindow(
      display, DefaultRootWindow(display), 100, 100, static_cast<unsigned>(std::atoi(argv[1])),
      static_cast<unsigned>(std::atoi(argv[2])), 0, 0, WhitePixel(display, DefaultScreen(display)));
  XSelectInput(display, window, ButtonPressMask | ExposureMask);
  XMapWindow(display, window);
  XSync(display, False);
  std::printf("0x%lx\n", window);
  std::fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
  }
}
