// Prints "shown" when the mouse pointer is drawn on the X screen now and
// "hidden" when its cursor has no visible pixel, as the XFIXES extension
// reports the cursor image the server shows.
//
// usage: pointer_shown   (DISPLAY names the server)
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "pointer_shown: cannot open the display\n");
    return 1;
  }
  int event = 0, error = 0;
  XFixesCursorImage* image =
      XFixesQueryExtension(display, &event, &error) ? XFixesGetCursorImage(display) : nullptr;
  if (image == nullptr) {
    std::fprintf(stderr, "pointer_shown: the server does not show its cursor image\n");
    return 1;
  }
  bool visible = false;
  // Each pixel is ARGB in an unsigned long; any alpha at all is seen.
  for (int i = 0; i < image->width * image->height && !visible; ++i)
    visible = (image->pixels[i] >> 24) != 0;
  std::printf("%s\n", visible ? "shown" : "hidden");
  XFree(image);
  XCloseDisplay(display);
  return 0;
}
