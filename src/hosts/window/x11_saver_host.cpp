#include "hosts/window/x11_saver_host.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <poll.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "hosts/shared/picture_diff.h"
#include "hosts/system/posix/posix_stop_requests.h"
#include "hosts/system/stop_requests.h"
#include "hosts/window/library_function.h"
#include "hosts/window/picture_painter.h"
#include "platform/screen.h"

namespace dc {

namespace {

// Xlib's functions, from the library loaded at run time, so that the
// program also runs where there is no X.
struct Xlib {
  explicit Xlib(void* library) : library(library) {}

  void* library;
  decltype(XOpenDisplay)* openDisplay = DEBTCLOCK_FROM(library, XOpenDisplay);
  decltype(XCloseDisplay)* closeDisplay = DEBTCLOCK_FROM(library, XCloseDisplay);
  decltype(XDefaultRootWindow)* rootWindow = DEBTCLOCK_FROM(library, XDefaultRootWindow);
  decltype(XGetWindowAttributes)* windowAttributes = DEBTCLOCK_FROM(library, XGetWindowAttributes);
  decltype(XSelectInput)* selectInput = DEBTCLOCK_FROM(library, XSelectInput);
  decltype(XCreateGC)* createGC = DEBTCLOCK_FROM(library, XCreateGC);
  decltype(XFreeGC)* freeGC = DEBTCLOCK_FROM(library, XFreeGC);
  decltype(XSetForeground)* setForeground = DEBTCLOCK_FROM(library, XSetForeground);
  decltype(XFillRectangle)* fillRectangle = DEBTCLOCK_FROM(library, XFillRectangle);
  decltype(XAllocColor)* allocColor = DEBTCLOCK_FROM(library, XAllocColor);
  decltype(XCreateImage)* createImage = DEBTCLOCK_FROM(library, XCreateImage);
  decltype(XPutImage)* putImage = DEBTCLOCK_FROM(library, XPutImage);
  decltype(XFlush)* flush = DEBTCLOCK_FROM(library, XFlush);
  decltype(XSync)* sync = DEBTCLOCK_FROM(library, XSync);
  decltype(XPending)* pending = DEBTCLOCK_FROM(library, XPending);
  decltype(XNextEvent)* nextEvent = DEBTCLOCK_FROM(library, XNextEvent);
  decltype(XConnectionNumber)* connectionNumber = DEBTCLOCK_FROM(library, XConnectionNumber);
  decltype(XSetErrorHandler)* setErrorHandler = DEBTCLOCK_FROM(library, XSetErrorHandler);
  decltype(XSetIOErrorHandler)* setIOErrorHandler = DEBTCLOCK_FROM(library, XSetIOErrorHandler);

  bool complete() const {
    return openDisplay && closeDisplay && rootWindow && windowAttributes && selectInput &&
           createGC && freeGC && setForeground && fillRectangle && allocColor && createImage &&
           putImage && flush && sync && pending && nextEvent && connectionNumber &&
           setErrorHandler && setIOErrorHandler;
  }
};

const Xlib* xlib = nullptr;

// The window is the daemon's: when it destroys it, whatever was still on its
// way to it is refused, and the hack is done.
::Window drawnWindow = 0;
bool windowGone = false;
int noteWindowGone(Display*, XErrorEvent* error) {
  if (error->resourceid == drawnWindow || error->error_code == BadWindow ||
      error->error_code == BadDrawable)
    windowGone = true;
  return 0;
}

int sayDisplayLost(Display*) {
  std::fputs("debtclock: the display was lost\n", stderr);
  std::exit(1);
}

// The window XScreenSaver's daemon hands its hacks, as a number in any base
// C reads; none where it names none.
std::optional<::Window> daemonWindow() {
  const char* text = std::getenv("XSCREENSAVER_WINDOW");
  if (text == nullptr || *text == '\0') return std::nullopt;
  char* end = nullptr;
  const unsigned long id = std::strtoul(text, &end, 0);
  if (*end != '\0' || id == 0) return std::nullopt;
  return static_cast<::Window>(id);
}

}  // namespace

struct X11SaverHost::Impl {
  Impl(Display* display, ::Window window, PictureFit fit, SaverWindowOptions& options)
      : display(display),
        window(window),
        fit(fit),
        core(std::move(options.run), std::cout, std::cerr) {}

  ~Impl() {
    dropImage();
    if (gc != nullptr) xlib->freeGC(display, gc);
    xlib->closeDisplay(display);
  }

  Display* display;
  ::Window window;
  PictureFit fit;
  RealTimeCore core;
  std::unique_ptr<StopRequests> stops;
  GC gc = nullptr;
  Visual* visual = nullptr;
  int depth = 0;
  int width = 0, height = 0;  // the window's size
  std::array<unsigned long, 16> colours{};
  unsigned long black = 0;
  PicturePainter painter;
  XImage* image = nullptr;  // the picture, at its size in the window
  // Whole-byte pixels in this machine's byte order, which the painter
  // writes; any other kind goes through Xlib a pixel at a time.
  bool painterWrites = false;
  bool redrawAll = true;
  ShownScreen shown;

  void dropImage() {
    if (image != nullptr) XDestroyImage(image);  // frees its pixels too
    image = nullptr;
  }

  // The picture's place and image for the window's size now.
  bool fitTo(int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
    std::array<uint32_t, 16> pixels;
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(colours[i]);
    const WindowArea area = fitPicture(width, height, fit);
    dropImage();
    if (area.width <= 0 || area.height <= 0) {
      painter.fitTo(area, 4, pixels);
      return true;
    }
    image = xlib->createImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                              static_cast<unsigned>(area.width), static_cast<unsigned>(area.height),
                              32, 0);
    if (image == nullptr) return false;
    image->data = static_cast<char*>(std::calloc(static_cast<size_t>(image->bytes_per_line),
                                                 static_cast<size_t>(image->height)));
    if (image->data == nullptr) {
      dropImage();
      return false;
    }
    const bool nativeOrder =
        (image->byte_order == LSBFirst) == (std::endian::native == std::endian::little);
    painterWrites = nativeOrder && image->bits_per_pixel % 8 == 0 && image->bits_per_pixel <= 32;
    painter.fitTo(area, painterWrites ? image->bits_per_pixel / 8 : 4, pixels);
    redrawAll = true;
    return true;
  }

  void paint(const Screen& screen, const Rect& block) {
    if (painterWrites) {
      painter.paint(screen, block, reinterpret_cast<uint8_t*>(image->data), image->bytes_per_line);
      return;
    }
    const PixelEdges& edges = painter.edges();
    for (int y = block.y1; y <= block.y2; ++y) {
      const uint8_t* in = screen.row(y);
      for (int row = edges.rows[y]; row < edges.rows[y + 1]; ++row)
        for (int x = edges.columns[block.x1]; x < edges.columns[block.x2 + 1]; ++x)
          XPutPixel(image, x, row, colours[in[edges.screenColumnAt(x)] & 0x0f]);
    }
  }

  void send(const WindowArea& area) {
    if (area.width <= 0 || area.height <= 0) return;
    const WindowArea& picture = painter.edges().area;
    xlib->putImage(display, window, gc, image, area.x - picture.x, area.y - picture.y, area.x,
                   area.y, static_cast<unsigned>(area.width), static_cast<unsigned>(area.height));
  }

  void show(Screen& screen) {
    const DirtyBand band = screen.takeDirty();
    if (image == nullptr || windowGone) return;
    if (!redrawAll && band.empty()) return;
    if (redrawAll) {
      xlib->setForeground(display, gc, black);
      xlib->fillRectangle(display, window, gc, 0, 0, static_cast<unsigned>(width),
                          static_cast<unsigned>(height));
    }
    shown.take(screen, redrawAll ? DirtyBand{0, screenHeight - 1} : band, redrawAll,
               [&](const Rect& block) {
                 paint(screen, block);
                 send(painter.edges().areaOf(block));
               });
    xlib->flush(display);
    if (redrawAll) core.noteFirstFrame();
    redrawAll = false;
  }

  void handleEvents() {
    while (xlib->pending(display) > 0) {
      XEvent event;
      xlib->nextEvent(display, &event);
      if (event.type == ConfigureNotify && event.xconfigure.window == window &&
          (event.xconfigure.width != width || event.xconfigure.height != height)) {
        if (!fitTo(event.xconfigure.width, event.xconfigure.height)) windowGone = true;
      } else if (event.type == Expose && event.xexpose.count == 0) {
        redrawAll = true;
      } else if (event.type == DestroyNotify && event.xdestroywindow.window == window) {
        windowGone = true;
      }
    }
    if (windowGone || StopRequests::requested()) core.end();
  }

  // Waits at most `milliseconds` for the display or a stop signal.
  void waitForDisplay(int milliseconds) {
    xlib->flush(display);
    if (xlib->pending(display) > 0) return;
    std::array<pollfd, 2> fds{
        {{xlib->connectionNumber(display), POLLIN, 0}, {stopRequestFd(), POLLIN, 0}}};
    ::poll(fds.data(), fds[1].fd < 0 ? 1 : 2, milliseconds);
  }
};

std::unique_ptr<X11SaverHost> X11SaverHost::open(SaverWindowOptions options, std::string& error) {
  static void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
  static const Xlib loaded(library);
  if (library == nullptr || !loaded.complete()) {
    error = "cannot draw the screen saver: Xlib (libX11.so.6) is missing";
    return nullptr;
  }
  xlib = &loaded;
  auto stops = std::make_unique<StopRequests>();
  Display* display = xlib->openDisplay(nullptr);
  if (display == nullptr) {
    error = "cannot draw the screen saver: no X display";
    return nullptr;
  }
  xlib->setErrorHandler(noteWindowGone);
  xlib->setIOErrorHandler(sayDisplayLost);
  // A window named on the command line is a settings dialog's preview; the
  // daemon's window, or the root, is a screen.
  const ::Window window = options.windowId ? static_cast<::Window>(*options.windowId)
                                           : daemonWindow().value_or(xlib->rootWindow(display));
  const PictureFit fit = options.windowId ? PictureFit::Preview : PictureFit::WholeMultiples;
  drawnWindow = window;
  XWindowAttributes attributes;
  if (!xlib->windowAttributes(display, window, &attributes)) {
    xlib->closeDisplay(display);
    error = "cannot draw the screen saver: no window " + std::to_string(window);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>(display, window, fit, options);
  impl->stops = std::move(stops);
  impl->visual = attributes.visual;
  impl->depth = attributes.depth;
  // Its size and its exposures: input is the daemon's.
  xlib->selectInput(display, window, StructureNotifyMask | ExposureMask);
  impl->gc = xlib->createGC(display, window, 0, nullptr);
  auto pixel = [&](int r, int g, int b) {
    XColor colour{};
    colour.red = static_cast<unsigned short>(r * 257);
    colour.green = static_cast<unsigned short>(g * 257);
    colour.blue = static_cast<unsigned short>(b * 257);
    colour.flags = DoRed | DoGreen | DoBlue;
    return xlib->allocColor(display, attributes.colormap, &colour) ? colour.pixel : 0UL;
  };
  for (size_t i = 0; i < impl->colours.size(); ++i)
    impl->colours[i] = pixel(palette[i].r, palette[i].g, palette[i].b);
  impl->black = pixel(0, 0, 0);
  if (!impl->fitTo(attributes.width, attributes.height)) {
    error = "cannot draw the screen saver: no memory for its picture";
    return nullptr;
  }
  xlib->sync(display, False);
  if (windowGone) {
    error = "cannot draw the screen saver: the window " + std::to_string(window) + " is gone";
    return nullptr;
  }
  return std::unique_ptr<X11SaverHost>(new X11SaverHost(std::move(impl)));
}

X11SaverHost::X11SaverHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11SaverHost::~X11SaverHost() = default;

void X11SaverHost::start(const Screen&, KeyboardBuffer&) {}

LocalTime X11SaverHost::now(const Screen& screen, KeyboardBuffer& keyboard) {
  return impl_->core.now(screen, keyboard);
}

void X11SaverHost::idle(Screen& screen, KeyboardBuffer& keyboard) {
  Impl& host = *impl_;
  host.handleEvents();
  host.show(screen);
  host.core.waitForStep(screen, keyboard, [&](int milliseconds) {
    host.waitForDisplay(milliseconds);
    host.handleEvents();
    if (host.redrawAll) host.show(screen);
    return host.core.ending();
  });
}

void X11SaverHost::pollInput(KeyboardBuffer&) { impl_->handleEvents(); }

bool X11SaverHost::endRequested() const { return impl_->core.ending(); }

void X11SaverHost::present(Screen& screen) { impl_->show(screen); }

void X11SaverHost::ring() { impl_->core.countBeep(); }

RunStats X11SaverHost::stats(int64_t ticks) const { return impl_->core.windowStats(ticks); }

const ScriptOutcome& X11SaverHost::outcome() const { return impl_->core.outcome(); }

}  // namespace dc
