// Asks a window to close the way a window manager does when its close button
// is pressed: a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW. A bare
// Xvfb has no window manager, and xdotool can only destroy a window or kill
// its client, which is not what a user's close is.
//
// usage: send_wm_delete WINDOW-ID   (DISPLAY names the server)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: send_wm_delete WINDOW-ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "send_wm_delete: cannot open the display\n");
    return 1;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);

  // A window manager sends the message only to a window that asked for it.
  Atom* taken = nullptr;
  int count = 0;
  bool asked = false;
  if (XGetWMProtocols(display, window, &taken, &count) != 0) {
    for (int i = 0; i < count; ++i) asked = asked || taken[i] == deleteWindow;
    XFree(taken);
  }
  if (!asked) {
    std::fprintf(stderr, "send_wm_delete: window %s does not take WM_DELETE_WINDOW\n", argv[1]);
    XCloseDisplay(display);
    return 1;
  }

  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(deleteWindow);
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return sent != 0 ? 0 : 1;
}
