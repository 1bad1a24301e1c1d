#include "hosts/window/window_host.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <utility>
#include <vector>

#include "hosts/shared/local_clock.h"
#include "hosts/shared/picture_diff.h"
#include "hosts/shared/real_clock.h"
#include "hosts/system/posix/posix_stop_requests.h"
#include "hosts/system/stop_requests.h"
#include "hosts/system/user_folders.h"
#include "hosts/window/library_messages.h"
#include "hosts/window/screenshot_file.h"
#include "hosts/window/sdl_bell.h"
#include "hosts/window/sdl_library.h"
#include "hosts/window/wayland_window.h"
#include "hosts/window/window_icon.h"
#include "hosts/window/window_keys.h"
#include "hosts/window/window_surface.h"
#include "hosts/window/x11_display.h"
#include "platform/keyboard.h"
#include "platform/message_text.h"
#include "platform/screen.h"

namespace dc {

namespace {

// Set once the library is loaded by WindowHost::open.
const SdlLibrary* sdl = nullptr;

constexpr int64_t microsecondsPerSecond = 1'000'000;

// Without a display SDL falls back on drivers whose windows nobody sees; a
// clock running there would go unnoticed for ever. Only a user who names
// one in SDL_VIDEODRIVER gets it.
bool windowIsInvisible(const char* driver) {
  constexpr std::string_view invisible[] = {"offscreen", "dummy", "evdev"};
  return driver != nullptr &&
         std::find(std::begin(invisible), std::end(invisible), driver) != std::end(invisible);
}

// A Wayland session's own windows first, with X (Xwayland) behind them;
// with no Wayland, SDL's own choice, which is X.
const char* preferredDrivers() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (wayland == nullptr || *wayland == '\0') return nullptr;
  const char* x = std::getenv("DISPLAY");
  return x != nullptr && *x != '\0' ? "wayland,x11" : "wayland";
}

// How a display variable stood, for a message.
std::string displayVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::string(name) + " unset";
  return std::string(name) + "=" + printable(value);
}

// Why SDL found no display, in the user's terms: what it tried, and SDL's
// own word where it has one.
std::string noDisplayReason(bool driverNamed, const char* said) {
  const char* named = sdl->GetHint(SDL_HINT_VIDEODRIVER);
  std::string reason = driverNamed && named != nullptr
                           ? "SDL_VIDEODRIVER=" + printable(named) + " could not be started"
                           : "no Wayland or X display could be opened";
  reason += " (" + displayVariable("WAYLAND_DISPLAY") + ", " + displayVariable("DISPLAY");
  if (said != nullptr && *said != '\0') reason += "; " + printable(said);
  return reason + ")";
}

// Why a started display gave no window to draw in.
std::string noWindowReason(bool windowMade, const char* said) {
  std::string reason =
      windowMade ? "the window has no pixels to draw into" : "the display refused the window";
  const char* driver = sdl->GetCurrentVideoDriver();
  reason += " (video driver " + printable(driver != nullptr ? driver : "none");
  if (said != nullptr && *said != '\0') reason += "; " + printable(said);
  return reason + ")";
}

// The program's icon on the window, for the title bar and the task switcher.
void setWindowIcon(SDL_Window* window) {
  SDL_Surface* icon = sdl->CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(windowIcon.data()), windowIconSize, windowIconSize, 32,
      windowIconSize * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_RGBA8888);
  if (icon == nullptr) return;  // a window without its icon still works
  sdl->SetWindowIcon(window, icon);
  sdl->FreeSurface(icon);
}

// The part of a display a window may take (without the desktop's panels),
// or none when SDL cannot tell.
std::optional<WindowArea> usableArea(int display) {
  SDL_Rect usable;
  if (sdl->GetDisplayUsableBounds(display, &usable) != 0) return std::nullopt;
  return WindowArea{usable.x, usable.y, usable.w, usable.h};
}

// Never a picture below one pixel a pixel, where the screen has room.
bool roomForOneToOne(const std::optional<WindowArea>& usable) {
  return !usable || (usable->width >= screenWidth && usable->height >= screenHeight);
}

}  // namespace

struct WindowHost::Impl {
  Impl(SDL_Window* window, DesktopWindowOptions& options)
      : window(window),
        core(std::move(options.run), std::cout, std::cerr),
        screenSaver(options.screenSaver),
        askedScale(options.scale) {}

  ~Impl() {
    bell.reset();  // its audio goes before SDL does
    if (sdl->GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) sdl->SetWindowFullscreen(window, 0);
    wayland.reset();  // its buffers and queue go before SDL's connection does
    sdl->DestroyWindow(window);
    sdl->Quit();
  }

  SDL_Window* window;
  std::unique_ptr<StopRequests> stops;
  RealTimeCore core;
  std::unique_ptr<SdlBell> bell = std::make_unique<SdlBell>(*sdl);
  std::optional<bool> screenSaver;  // the user's choice, if any
  // Without a window manager full screen is the window covering the display
  // itself, border-less; `windowed` is where it was before.
  std::optional<X11Display> x11;
  bool windowManager = true;
  bool covering = false;
  int64_t displayCheckedAt = 0;  // steady microseconds
  SDL_Rect windowed{};
  SDL_Rect covered{};  // the display's area when it was covered
  IdlePointer pointer;
  bool screenshotAsked = false;
  WindowTitle title;
  bool minimumSize = false;  // the window is kept at 640 x 480 or larger
  int askedScale;            // --scale, 0 for none
  bool placed = false;       // on an output the compositor chose
  bool fullScreenWhenPlaced = false;
  std::string scaleNotice;  // said once the window is placed
  bool redrawAll = true;
  WindowKeys keys;
  WindowSurface surface{*sdl};
  std::unique_ptr<WaylandWindow> wayland;  // the window's pixels on Wayland
  ShownScreen shown;                       // what the window shows now
  std::vector<SDL_Rect> changed;           // kept to spare an allocation per frame

  // The band runs from the highest to the lowest row drawn since the last
  // time, which on the main screen is the debt's row down to the year
  // marker; only the rows that really changed are sent to the display.
  void paintChanged(const Screen& screen, const DirtyBand& band) {
    changed.clear();
    if (redrawAll) surface.clear();
    shown.take(screen, redrawAll ? DirtyBand{0, screenHeight - 1} : band, redrawAll,
               [&](const Rect& block) {
                 surface.paint(screen, block);
                 const SDL_Rect rect = surface.rectOf(block);
                 if (rect.w > 0 && rect.h > 0) changed.push_back(rect);
               });
  }

  void show(Screen& screen) {
    if (wayland) return showOnWayland(screen);
    SDL_Surface* current = sdl->GetWindowSurface(window);
    if (current == nullptr) return;  // the rows stay dirty for the next try
    if (!surface.fits(current)) {
      surface.fitTo(current);
      redrawAll = true;
    }
    const DirtyBand band = screen.takeDirty();
    if (!redrawAll && band.empty()) return;
    if (SDL_MUSTLOCK(current) && sdl->LockSurface(current) != 0) {
      if (!band.empty()) screen.markRows(band.top, band.bottom);
      return;
    }
    paintChanged(screen, band);
    if (SDL_MUSTLOCK(current)) sdl->UnlockSurface(current);
    if (redrawAll) {
      sdl->UpdateWindowSurface(window);
      core.noteFirstFrame();
      redrawAll = false;
    } else if (!changed.empty()) {
      sdl->UpdateWindowSurfaceRects(window, changed.data(), static_cast<int>(changed.size()));
    }
  }

  // A buffer of the window's size that the compositor has given back, as
  // the window shows now.
  void showOnWayland(Screen& screen) {
    int width = 0, height = 0;
    sdl->GetWindowSize(window, &width, &height);
    const WaylandWindow::Frame frame = wayland->next(width, height);
    if (frame.surface == nullptr) return;  // the rows stay dirty for the next try
    if (!surface.fits(frame.surface)) surface.fitTo(frame.surface);
    if (frame.whole) redrawAll = true;
    const DirtyBand band = screen.takeDirty();
    if (!redrawAll && band.empty()) return;
    paintChanged(screen, band);
    if (!redrawAll && changed.empty()) return;
    wayland->present(redrawAll, changed);
    if (redrawAll) core.noteFirstFrame();
    redrawAll = false;
  }

  bool fullScreen() const {
    return covering || (sdl->GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  }

  void applyScreenSaver() {
    const bool allowed = screenSaverAllowed(screenSaver, fullScreen());
    if (wayland) return wayland->holdScreenAwake(!allowed);
    if (allowed)
      sdl->EnableScreenSaver();
    else
      sdl->DisableScreenSaver();
  }

  void setFullScreen(bool on) {
    if (windowManager)
      sdl->SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    else if (on)
      cover();
    else
      uncover();
    applyScreenSaver();
    pointerMoved();
    redrawAll = true;
  }

  void toggleFullScreen() { setFullScreen(!fullScreen()); }

  // The area to cover: without a window manager the display is X11's.
  std::optional<SDL_Rect> displayArea() const {
    if (x11) return x11->screenArea();
    SDL_Rect area;
    if (sdl->GetDisplayBounds(std::max(0, sdl->GetWindowDisplayIndex(window)), &area) != 0)
      return std::nullopt;
    return area;
  }

  void cover() {
    const std::optional<SDL_Rect> area = displayArea();
    if (!area) return;
    const SDL_Rect display = *area;
    if (!covering) {
      sdl->GetWindowPosition(window, &windowed.x, &windowed.y);
      sdl->GetWindowSize(window, &windowed.w, &windowed.h);
    }
    sdl->SetWindowBordered(window, SDL_FALSE);
    sdl->SetWindowPosition(window, display.x, display.y);
    sdl->SetWindowSize(window, display.w, display.h);
    sdl->RaiseWindow(window);
    covering = true;
    covered = display;
  }

  void uncover() {
    sdl->SetWindowBordered(window, SDL_TRUE);
    sdl->SetWindowSize(window, windowed.w, windowed.h);
    sdl->SetWindowPosition(window, windowed.x, windowed.y);
    covering = false;
  }

  // A display resized under a window that covers it (xrandr on a wall
  // display): it covers the new size. SDL does not see the change, so the
  // server is asked, once a second. A window manager does this itself.
  void followDisplay() {
    if (!covering) return;
    const int64_t now = steadyMicroseconds();
    if (now - displayCheckedAt < microsecondsPerSecond) return;
    displayCheckedAt = now;
    const std::optional<SDL_Rect> display = displayArea();
    if (display && (display->x != covered.x || display->y != covered.y || display->w != covered.w ||
                    display->h != covered.h))
      cover();
  }

  void pointerMoved() {
    if (pointer.moved(steadyMicroseconds())) sdl->ShowCursor(SDL_ENABLE);
  }

  void hideIdlePointer() {
    if (pointer.hidesNow(fullScreen(), steadyMicroseconds())) sdl->ShowCursor(SDL_DISABLE);
  }

  // A Wayland window cannot place itself: the compositor puts it on an
  // output of its choosing (the one in use), told by the first move. The
  // scale it opened at, chosen on the first display, is chosen again for
  // that output, so that it fits there.
  //
  // Full screen asked for at the start waits for that: asked before, it
  // would take the first output.
  void placedOnOutput() {
    if (!wayland || placed) return;
    placed = true;
    if (fullScreenWhenPlaced) {
      fullScreenWhenPlaced = false;
      setFullScreen(true);
    }
    const int display = std::max(0, sdl->GetWindowDisplayIndex(window));
    if (display != 0) {
      const std::optional<WindowArea> usable = usableArea(display);
      const OpeningScale scale = openingScale(askedScale, usable);
      scaleNotice = scale.notice;
      minimumSize = roomForOneToOne(usable);
      sdl->SetWindowMinimumSize(window, minimumSize ? screenWidth : 1,
                                minimumSize ? screenHeight : 1);
      int width = 0, height = 0;
      sdl->GetWindowSize(window, &width, &height);
      const int fitWidth = screenWidth * scale.scale, fitHeight = screenHeight * scale.scale;
      if (!fullScreen() && (width != fitWidth || height != fitHeight)) {
        // Shown again at its new size, so that the compositor places it
        // anew, whole on that output.
        sdl->HideWindow(window);
        sdl->SetWindowSize(window, fitWidth, fitHeight);
        sdl->ShowWindow(window);
      }
    }
    if (!scaleNotice.empty()) std::cerr << scaleNotice << '\n';
  }

  // A window manager keeps the minimum size the window asks for; with none,
  // a window made smaller (by xdotool, say) grows back to it.
  void keepMinimumSize(int width, int height) {
    if (!minimumSize || fullScreen() || (width >= screenWidth && height >= screenHeight)) return;
    sdl->SetWindowSize(window, std::max(width, screenWidth), std::max(height, screenHeight));
  }

  // PrintScreen asks for a picture of the screen as the next idle() has
  // just shown it. The window's title, where the user looks, tells for a
  // few seconds where it went, or why it could not be written; a run with a
  // picture not written ends with the status that says so.
  void takeScreenshotIfAsked(const Screen& screen) {
    const int64_t now = steadyMicroseconds();
    if (const std::optional<std::string> own = title.restored(now))
      sdl->SetWindowTitle(window, own->c_str());
    if (!screenshotAsked) return;
    screenshotAsked = false;
    std::string path, error;
    // The folder as it is now, looked up only when asked for.
    if (writeScreenshot(screen, localMomentNow(), userPicturesFolder(), path, error)) {
      sdl->SetWindowTitle(window, title.screenshotSaved(path, now).c_str());
      return;
    }
    std::cerr << "debtclock: screenshot: " << error << '\n';
    core.noteOutputFailed();
    sdl->SetWindowTitle(window, title.screenshotFailed(error, now).c_str());
  }

  bool keyDown(const SDL_KeyboardEvent& event, KeyboardBuffer& keyboard) {
    switch (keys.keyDown(event, keyboard)) {
      case WindowKeyAction::Pushed: return true;
      case WindowKeyAction::ToggleFullScreen: toggleFullScreen(); return false;
      case WindowKeyAction::Screenshot:
        screenshotAsked = true;
        return true;  // wakes idle(), which takes the picture
      case WindowKeyAction::None: return false;
    }
    return false;
  }

  // True when the event is one that a sleeping idle() should wake for.
  bool handle(const SDL_Event& event, KeyboardBuffer& keyboard) {
    switch (event.type) {
      case SDL_QUIT: core.end(); return true;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_CLOSE: core.end(); return true;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            keepMinimumSize(event.window.data1, event.window.data2);
            // Full screen may also come and go by the window manager's keys.
            applyScreenSaver();
            redrawAll = true;
            return false;
          case SDL_WINDOWEVENT_MOVED: placedOnOutput(); return false;
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_RESTORED:
          // The decorations that libdecor draws on Wayland change with the
          // focus, and show with the next whole frame.
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_FOCUS_LOST: redrawAll = true; return false;
          default: return false;
        }
      case SDL_MOUSEMOTION: pointerMoved(); return false;
      case SDL_KEYDOWN: return keyDown(event.key, keyboard);
      case SDL_TEXTINPUT: return keys.textInput(event.text.text, keyboard);
      default: return false;
    }
  }

  void drainEvents(bool& wake, KeyboardBuffer& keyboard) {
    SDL_Event event;
    while (sdl->PollEvent(&event)) wake = handle(event, keyboard) || wake;
    wake = stopped() || wake;
  }

  // A stop signal ends the run as closing the window does.
  bool stopped() {
    if (!StopRequests::requested()) return false;
    core.end();
    return true;
  }
};

std::unique_ptr<WindowHost> WindowHost::open(DesktopWindowOptions options, std::string& error) {
  // We draw into the window's own surface only (on Wayland, buffers of our
  // own); with acceleration SDL would make an OpenGL context and scale the
  // whole frame through it every time.
  sdl = loadSdl(error);
  if (sdl == nullptr) return nullptr;
  sdl->SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SDL holds the screen saver off from the start unless told otherwise;
  // applyScreenSaver() decides instead.
  sdl->SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  quietLibraryMessages();
  X11Display::handleErrors();
  // The stop signals are ours, as in the other hosts.
  sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  auto stops = std::make_unique<StopRequests>();
  const bool driverNamed = sdl->GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
  if (!driverNamed) {
    if (const char* drivers = preferredDrivers()) sdl->SetHint(SDL_HINT_VIDEODRIVER, drivers);
    // The compositor shows the window's icon by the menu entry of this id.
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "debtclock", 0);
  }
  if (sdl->Init(SDL_INIT_VIDEO) != 0) {
    error = "cannot open a window: " + noDisplayReason(driverNamed, sdl->GetError());
    sdl->Quit();
    return nullptr;
  }
  if (!driverNamed && windowIsInvisible(sdl->GetCurrentVideoDriver())) {
    error = "cannot open a window: " + noDisplayReason(false, nullptr);
    sdl->Quit();
    return nullptr;
  }
  // The window manager's frame is not known before the window is shown,
  // and the window manager places it to suit the frame.
  const std::optional<WindowArea> usable = usableArea(0);
  const OpeningScale scale = openingScale(options.scale, usable);
  // Hidden until it is known whether a window manager will put it in full
  // screen, or it must cover the display itself.
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
  // In the middle of the usable area, clear of the desktop's panels.
  const WindowArea place = usable
                               ? openingPlace(scale.scale, *usable)
                               : WindowArea{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                            screenWidth * scale.scale, screenHeight * scale.scale};
  SDL_Window* window = sdl->CreateWindow(std::string(WindowTitle::own).c_str(), place.x, place.y,
                                         place.width, place.height, flags);
  std::unique_ptr<WaylandWindow> wayland;
  if (window != nullptr) wayland = WaylandWindow::of(window, *sdl);
  if (window == nullptr || (!wayland && sdl->GetWindowSurface(window) == nullptr)) {
    error = "cannot open a window: " + noWindowReason(window != nullptr, sdl->GetError());
    wayland.reset();
    if (window != nullptr) sdl->DestroyWindow(window);
    sdl->Quit();
    return nullptr;
  }
  setWindowIcon(window);
  sdl->StartTextInput();
  auto impl = std::make_unique<Impl>(window, options);
  impl->stops = std::move(stops);
  impl->wayland = std::move(wayland);
  // On Wayland, once the window is placed and the scale is known.
  impl->scaleNotice = scale.notice;
  if (!impl->wayland && !scale.notice.empty()) std::cerr << scale.notice << '\n';
  impl->minimumSize = roomForOneToOne(usable);
  impl->x11 = X11Display::of(window);
  impl->windowManager = !impl->x11 || impl->x11->hasWindowManager();
  if (options.fullscreen && impl->wayland && sdl->GetNumVideoDisplays() > 1)
    impl->fullScreenWhenPlaced = true;
  else if (options.fullscreen)
    impl->setFullScreen(true);
  impl->applyScreenSaver();
  impl->pointerMoved();
  sdl->ShowWindow(window);
  // Asked once the window is shown: SDL's Wayland driver drops a minimum
  // size given before its window has a toplevel to give it to.
  if (impl->minimumSize) sdl->SetWindowMinimumSize(window, screenWidth, screenHeight);
  return std::unique_ptr<WindowHost>(new WindowHost(std::move(impl)));
}

WindowHost::WindowHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

WindowHost::~WindowHost() = default;

void WindowHost::start(const Screen&, KeyboardBuffer&) {}

LocalTime WindowHost::now(const Screen& screen, KeyboardBuffer& keyboard) {
  return impl_->core.now(screen, keyboard);
}

void WindowHost::idle(Screen& screen, KeyboardBuffer& keyboard) {
  Impl& host = *impl_;
  host.show(screen);
  host.takeScreenshotIfAsked(screen);
  host.hideIdlePointer();
  host.followDisplay();
  host.core.waitForStep(screen, keyboard, [&](int milliseconds) {
    SDL_Event event;
    const bool got = sdl->WaitEventTimeout(&event, milliseconds);
    if (host.stopped()) return true;
    if (!got) return false;
    bool wake = host.handle(event, keyboard);
    host.drainEvents(wake, keyboard);
    if (host.redrawAll) host.show(screen);
    host.hideIdlePointer();
    return wake;
  });
}

void WindowHost::pollInput(KeyboardBuffer& keyboard) {
  bool wake = false;
  impl_->drainEvents(wake, keyboard);
}

bool WindowHost::endRequested() const { return impl_->core.ending(); }

void WindowHost::present(Screen& screen) { impl_->show(screen); }

void WindowHost::ring() {
  impl_->core.countBeep();
  impl_->bell->ring();
}

RunStats WindowHost::stats(int64_t ticks) const { return impl_->core.windowStats(ticks); }

const ScriptOutcome& WindowHost::outcome() const { return impl_->core.outcome(); }

}  // namespace dc
