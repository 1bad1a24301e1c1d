#include "hosts/window/window_host.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstring>
#include <iostream>
#include <string_view>
#include <utility>
#include <vector>

#include "hosts/system/posix/posix_stop_requests.h"
#include "hosts/shared/local_clock.h"
#include "hosts/shared/picture_diff.h"
#include "hosts/shared/real_clock.h"
#include "hosts/window/screenshot_file.h"
#include "hosts/system/stop_requests.h"
#include "hosts/window/window_icon.h"
#include "hosts/window/library_messages.h"
#include "hosts/window/sdl_bell.h"
#include "hosts/window/sdl_library.h"
#include "hosts/window/x11_display.h"
#include "platform/keyboard.h"
#include "platform/pc_keys.h"
#include "platform/screen.h"

namespace dc {

namespace {

// Set once the library is loaded by WindowHost::open.
const SdlLibrary* sdl = nullptr;

constexpr const char* windowTitle = "U.S. National Debt Clock";
// How long the title tells of a PrintScreen that could not be written.
constexpr int64_t failedScreenshotTitleMicroseconds = 5'000'000;
constexpr int64_t microsecondsPerSecond = 1'000'000;
// In full screen the pointer hides when it has not moved for this long.
constexpr int64_t pointerHidesAfterMicroseconds = 2 * microsecondsPerSecond;

// SDL's keys that have no character of their own, or one that text input
// never delivers (a control code), as the PC's named keys.
struct SdlKeyName {
  SDL_Keycode sym;
  PcKey key;
};
constexpr SdlKeyName sdlKeys[] = {
    {SDLK_UP, PcKey::Up},
    {SDLK_DOWN, PcKey::Down},
    {SDLK_LEFT, PcKey::Left},
    {SDLK_RIGHT, PcKey::Right},
    {SDLK_HOME, PcKey::Home},
    {SDLK_END, PcKey::End},
    {SDLK_INSERT, PcKey::Ins},
    {SDLK_DELETE, PcKey::Del},
    {SDLK_PAGEUP, PcKey::PgUp},
    {SDLK_PAGEDOWN, PcKey::PgDn},
    {SDLK_F1, PcKey::F1},
    {SDLK_F2, PcKey::F2},
    {SDLK_F3, PcKey::F3},
    {SDLK_F4, PcKey::F4},
    {SDLK_F5, PcKey::F5},
    {SDLK_F6, PcKey::F6},
    {SDLK_F7, PcKey::F7},
    {SDLK_F8, PcKey::F8},
    {SDLK_F9, PcKey::F9},
    {SDLK_F10, PcKey::F10},
    {SDLK_F11, PcKey::F11},
    {SDLK_F12, PcKey::F12},
    {SDLK_RETURN, PcKey::Enter},
    {SDLK_KP_ENTER, PcKey::Enter},
    {SDLK_BACKSPACE, PcKey::Backspace},
    {SDLK_TAB, PcKey::Tab},
    {SDLK_ESCAPE, PcKey::Esc},
};

// The key text of a key press, or "" when the key's character arrives as
// text input instead (or the key means nothing to the program).
std::string keyText(SDL_Keycode sym, bool ctrl) {
  for (const SdlKeyName& key : sdlKeys)
    if (key.sym == sym) return pcKeyText(key.key, ctrl);
  if (ctrl && sym >= SDLK_a && sym <= SDLK_z) return ctrlLetterText(static_cast<char>(sym));
  return {};
}

// Three-byte pixels, kept in the surface's byte order.
struct Pixel24 {
  uint8_t bytes[3];
};
static_assert(sizeof(Pixel24) == 3);

template <typename Pixel>
Pixel fromMapped(Uint32 value) {
  return static_cast<Pixel>(value);
}
template <>
Pixel24 fromMapped<Pixel24>(Uint32 value) {
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
  return {{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
           static_cast<uint8_t>(value >> 16)}};
#else
  return {{static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
           static_cast<uint8_t>(value)}};
#endif
}

// The picture's place on the window surface: the largest whole multiple of
// 640 x 480 that fits, centred between black bars; a window smaller than one
// multiple gets the largest 4:3 area that fits.
SDL_Rect fitPicture(int width, int height) {
  const int whole = std::min(width / screenWidth, height / screenHeight);
  int pictureWidth = screenWidth * whole;
  int pictureHeight = screenHeight * whole;
  if (whole < 1) {
    if (width * 3 >= height * 4) {
      pictureHeight = height;
      pictureWidth = height * 4 / 3;
    } else {
      pictureWidth = width;
      pictureHeight = width * 3 / 4;
    }
  }
  return {(width - pictureWidth) / 2, (height - pictureHeight) / 2, pictureWidth, pictureHeight};
}

// How the screen maps onto the current window surface.
struct Layout {
  SDL_Surface* surface = nullptr;
  int surfaceWidth = 0;
  int surfaceHeight = 0;
  Uint32 surfaceFormat = 0;
  SDL_Rect area{};
  std::vector<uint16_t> sourceColumn;              // per column of the area
  std::array<int, screenWidth + 1> firstColumn{};  // per screen column, its first in the area
  std::array<int, screenHeight + 1> firstRow{};    // per screen row, its first in the area
  std::array<Uint32, 16> colours{};
  Uint32 black = 0;

  bool fits(const SDL_Surface* current) const {
    return current == surface && current->w == surfaceWidth && current->h == surfaceHeight &&
           current->format->format == surfaceFormat;
  }

  void fitTo(SDL_Surface* current) {
    surface = current;
    surfaceWidth = current->w;
    surfaceHeight = current->h;
    surfaceFormat = current->format->format;
    area = fitPicture(current->w, current->h);
    sourceColumn.resize(static_cast<size_t>(area.w));
    for (int x = 0; x < area.w; ++x)
      sourceColumn[x] = static_cast<uint16_t>(x * screenWidth / area.w);
    // Each surface pixel shows the screen pixel it falls in, so screen row y
    // covers the surface rows from ceil(y * h / 480) up to the next one's.
    for (int x = 0; x <= screenWidth; ++x)
      firstColumn[x] = (x * area.w + screenWidth - 1) / screenWidth;
    for (int y = 0; y <= screenHeight; ++y)
      firstRow[y] = (y * area.h + screenHeight - 1) / screenHeight;
    for (size_t i = 0; i < colours.size(); ++i) {
      colours[i] = sdl->MapRGB(current->format, palette[i].r, palette[i].g, palette[i].b);
    }
    black = sdl->MapRGB(current->format, 0, 0, 0);
  }

  // The surface rectangle that shows a block; empty when the block falls
  // between surface pixels of a shrunken picture.
  SDL_Rect rectOf(const Rect& block) const {
    return {area.x + firstColumn[block.x1], area.y + firstRow[block.y1],
            firstColumn[block.x2 + 1] - firstColumn[block.x1],
            firstRow[block.y2 + 1] - firstRow[block.y1]};
  }
};

// Converts a block of the screen through the palette into the surface: one
// surface line per screen row, copied down for the rest of its height.
template <typename Pixel>
void paintOnSurface(const Screen& screen, const Layout& layout, const Rect& block) {
  std::array<Pixel, 16> colours;
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = fromMapped<Pixel>(layout.colours[i]);
  SDL_Surface* surface = layout.surface;
  const int pitch = surface->pitch;
  const int left = layout.firstColumn[block.x1];
  const int end = layout.firstColumn[block.x2 + 1];
  // The block's first pixel on the surface.
  uint8_t* origin = static_cast<uint8_t*>(surface->pixels) + layout.area.y * pitch +
                    (layout.area.x + left) * static_cast<int>(sizeof(Pixel));
  const size_t lineBytes = static_cast<size_t>(end - left) * sizeof(Pixel);
  for (int y = block.y1; y <= block.y2; ++y) {
    const int first = layout.firstRow[y];
    const int last = layout.firstRow[y + 1];
    if (first == last) continue;
    uint8_t* line = origin + first * pitch;
    Pixel* out = reinterpret_cast<Pixel*>(line);
    const uint8_t* in = screen.row(y);
    // A pixel has four bit planes; nothing above them reaches the display.
    for (int x = left; x < end; ++x) out[x - left] = colours[in[layout.sourceColumn[x]] & 0x0f];
    for (int row = first + 1; row < last; ++row) std::memcpy(origin + row * pitch, line, lineBytes);
  }
}

void paintOnSurface(const Screen& screen, const Layout& layout, const Rect& block) {
  switch (layout.surface->format->BytesPerPixel) {
    case 1: paintOnSurface<Uint8>(screen, layout, block); break;
    case 2: paintOnSurface<Uint16>(screen, layout, block); break;
    case 3: paintOnSurface<Pixel24>(screen, layout, block); break;
    default: paintOnSurface<Uint32>(screen, layout, block); break;
  }
}

// Without a display SDL falls back on drivers whose windows nobody sees; a
// clock running there would go unnoticed for ever. Only a user who names
// one in SDL_VIDEODRIVER gets it.
bool windowIsInvisible(const char* driver) {
  constexpr std::string_view invisible[] = {"offscreen", "dummy", "evdev"};
  return driver != nullptr &&
         std::find(std::begin(invisible), std::end(invisible), driver) != std::end(invisible);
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

// The part of the display a window may take (without the desktop's panels),
// or none when SDL cannot tell.
std::optional<SDL_Rect> usableArea() {
  SDL_Rect usable;
  if (sdl->GetDisplayUsableBounds(0, &usable) != 0) return std::nullopt;
  return usable;
}

// The largest whole scale that fits the usable area, or `asked` when it
// fits too (or nothing is known of the display); a scale that does not fit
// falls back to the largest that does, and says so.
int fittingScale(int asked, const std::optional<SDL_Rect>& usable) {
  if (!usable) return std::max(asked, 1);
  const int fits = std::max(1, std::min(usable->w / screenWidth, usable->h / screenHeight));
  if (asked == 0 || asked == fits) return fits;
  if (asked < fits) return asked;
  std::cerr << "debtclock: --scale " << asked << " does not fit the screen's " << usable->w << " x "
            << usable->h << "; using --scale " << fits << '\n';
  return fits;
}

}  // namespace

struct WindowHost::Impl {
  Impl(SDL_Window* window, WindowHostOptions& options)
      : window(window),
        core(std::move(options.run), std::cout, std::cerr),
        screenSaver(options.screenSaver),
        picturesFolder(std::move(options.picturesFolder)) {}

  ~Impl() {
    bell.reset();  // its audio goes before SDL does
    if (sdl->GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) sdl->SetWindowFullscreen(window, 0);
    sdl->DestroyWindow(window);
    sdl->Quit();
  }

  SDL_Window* window;
  std::unique_ptr<StopRequests> stops;
  RealTimeCore core;
  std::unique_ptr<SdlBell> bell = std::make_unique<SdlBell>(*sdl);
  std::optional<bool> screenSaver;  // the user's choice, if any
  std::string picturesFolder;       // where PrintScreen's pictures go
  // Without a window manager full screen is the window covering the display
  // itself, border-less; `windowed` is where it was before.
  std::optional<X11Display> x11;
  bool windowManager = true;
  bool covering = false;
  int64_t displayCheckedAt = 0;  // steady microseconds
  SDL_Rect windowed{};
  SDL_Rect covered{};  // the display's area when it was covered
  bool pointerHidden = false;
  int64_t pointerMovedAt = 0;  // steady microseconds
  bool screenshotAsked = false;
  int64_t titleRestoreAt = -1;  // steady microseconds; -1 while the title is the clock's own
  bool minimumSize = false;     // the window is kept at 640 x 480 or larger
  bool redrawAll = true;
  // A letter pressed with Ctrl went in as its control code; some input
  // methods still send the letter as text, which must not count as a key.
  SDL_Keycode swallowText = 0;
  Layout layout;
  ShownScreen shown;              // what the window shows now
  std::vector<SDL_Rect> changed;  // kept to spare an allocation per frame

  void show(Screen& screen) {
    SDL_Surface* surface = sdl->GetWindowSurface(window);
    if (surface == nullptr) return;  // the rows stay dirty for the next try
    if (!layout.fits(surface)) {
      layout.fitTo(surface);
      redrawAll = true;
    }
    const DirtyBand band = screen.takeDirty();
    if (!redrawAll && band.empty()) return;
    if (SDL_MUSTLOCK(surface) && sdl->LockSurface(surface) != 0) {
      if (!band.empty()) screen.markRows(band.top, band.bottom);
      return;
    }
    // The band runs from the highest to the lowest row drawn since the last
    // time, which on the main screen is the debt's row down to the year
    // marker; only the rows that really changed are sent to the display.
    changed.clear();
    if (redrawAll) sdl->FillRect(surface, nullptr, layout.black);
    shown.take(screen, redrawAll ? DirtyBand{0, screenHeight - 1} : band, redrawAll,
               [&](const Rect& block) {
                 paintOnSurface(screen, layout, block);
                 const SDL_Rect rect = layout.rectOf(block);
                 if (rect.w > 0 && rect.h > 0) changed.push_back(rect);
               });
    if (SDL_MUSTLOCK(surface)) sdl->UnlockSurface(surface);
    if (redrawAll) {
      sdl->UpdateWindowSurface(window);
      core.noteFirstFrame();
      redrawAll = false;
    } else if (!changed.empty()) {
      sdl->UpdateWindowSurfaceRects(window, changed.data(), static_cast<int>(changed.size()));
    }
  }

  bool fullScreen() const {
    return covering || (sdl->GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  }

  // A window leaves the desktop's screen saver and power saving alone; full
  // screen holds them off, since nobody at a wall display moves the mouse.
  void applyScreenSaver() {
    if (screenSaver.value_or(!fullScreen()))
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
    pointerMovedAt = steadyMicroseconds();
    if (!pointerHidden) return;
    sdl->ShowCursor(SDL_ENABLE);
    pointerHidden = false;
  }

  void hideIdlePointer() {
    if (pointerHidden || !fullScreen() ||
        steadyMicroseconds() - pointerMovedAt < pointerHidesAfterMicroseconds)
      return;
    sdl->ShowCursor(SDL_DISABLE);
    pointerHidden = true;
  }

  // A window manager keeps the minimum size the window asks for; with none,
  // a window made smaller (by xdotool, say) grows back to it.
  void keepMinimumSize(int width, int height) {
    if (!minimumSize || fullScreen() || (width >= screenWidth && height >= screenHeight)) return;
    sdl->SetWindowSize(window, std::max(width, screenWidth), std::max(height, screenHeight));
  }

  // PrintScreen asks for a picture of the screen as the next idle() has
  // just shown it.
  // One that cannot be written says so where the user looks, the window's
  // title, for a few seconds, and the run ends with the status of an output
  // not written.
  void takeScreenshotIfAsked(const Screen& screen) {
    if (titleRestoreAt >= 0 && steadyMicroseconds() >= titleRestoreAt) {
      sdl->SetWindowTitle(window, windowTitle);
      titleRestoreAt = -1;
    }
    if (!screenshotAsked) return;
    screenshotAsked = false;
    std::string path, error;
    if (writeScreenshot(screen, localMomentNow(), picturesFolder, path, error)) return;
    std::cerr << "debtclock: screenshot: " << error << '\n';
    core.noteOutputFailed();
    sdl->SetWindowTitle(window,
                        (std::string(windowTitle) + " - screenshot not saved: " + error).c_str());
    titleRestoreAt = steadyMicroseconds() + failedScreenshotTitleMicroseconds;
  }

  bool keyDown(const SDL_KeyboardEvent& event, KeyboardBuffer& keyboard) {
    const SDL_Keycode sym = event.keysym.sym;
    const bool alt = (event.keysym.mod & KMOD_ALT) != 0;
    // Ctrl with Alt is AltGr on many layouts: its character comes as text.
    const bool ctrl = (event.keysym.mod & KMOD_CTRL) != 0 && !alt;
    if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
      if (event.repeat == 0) toggleFullScreen();
      return false;
    }
    if (sym == SDLK_PRINTSCREEN) {
      if (event.repeat == 0) screenshotAsked = true;
      return true;  // wakes idle(), which takes the picture
    }
    swallowText = 0;
    const std::string text = keyText(sym, ctrl);
    if (text.empty()) return false;
    if (ctrl && sym >= SDLK_a && sym <= SDLK_z) swallowText = sym;
    keyboard.push(text);
    return true;
  }

  bool textInput(std::string_view text, KeyboardBuffer& keyboard) {
    if (swallowText != 0 && text.size() == 1 &&
        std::tolower(static_cast<unsigned char>(text[0])) == swallowText) {
      swallowText = 0;
      return false;
    }
    bool pushed = false;
    for (const char& c : text) {
      const auto code = static_cast<unsigned char>(c);
      if (code < 32 || code > 126) continue;  // the font has printable ASCII only
      keyboard.push(std::string_view(&c, 1));
      pushed = true;
    }
    return pushed;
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
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_RESTORED: redrawAll = true; return false;
          default: return false;
        }
      case SDL_MOUSEMOTION: pointerMoved(); return false;
      case SDL_KEYDOWN: return keyDown(event.key, keyboard);
      case SDL_TEXTINPUT: return textInput(event.text.text, keyboard);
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

std::unique_ptr<WindowHost> WindowHost::open(WindowHostOptions options, std::string& error) {
  // We draw into the window's own surface only; with acceleration SDL would
  // make an OpenGL context and scale the whole frame through it every time.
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
  if (sdl->Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + sdl->GetError();
    sdl->Quit();
    return nullptr;
  }
  if (sdl->GetHint(SDL_HINT_VIDEODRIVER) == nullptr &&
      windowIsInvisible(sdl->GetCurrentVideoDriver())) {
    error = "cannot open a window: no display found";
    sdl->Quit();
    return nullptr;
  }
  const std::optional<SDL_Rect> usable = usableArea();
  const int scale = fittingScale(options.scale, usable);
  // Hidden until it is known whether a window manager will put it in full
  // screen, or it must cover the display itself.
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
  const int width = screenWidth * scale, height = screenHeight * scale;
  // In the middle of the usable area, clear of the desktop's panels.
  const int x = usable ? usable->x + std::max(0, usable->w - width) / 2 : SDL_WINDOWPOS_CENTERED;
  const int y = usable ? usable->y + std::max(0, usable->h - height) / 2 : SDL_WINDOWPOS_CENTERED;
  SDL_Window* window = sdl->CreateWindow(windowTitle, x, y, width, height, flags);
  if (window == nullptr || sdl->GetWindowSurface(window) == nullptr) {
    error = std::string("cannot open a window: ") + sdl->GetError();
    if (window != nullptr) sdl->DestroyWindow(window);
    sdl->Quit();
    return nullptr;
  }
  setWindowIcon(window);
  sdl->StartTextInput();
  auto impl = std::make_unique<Impl>(window, options);
  impl->stops = std::move(stops);
  // Never a picture below one pixel a pixel, where the screen has room.
  impl->minimumSize = !usable || (usable->w >= screenWidth && usable->h >= screenHeight);
  if (impl->minimumSize) sdl->SetWindowMinimumSize(window, screenWidth, screenHeight);
  impl->x11 = X11Display::of(window);
  impl->windowManager = !impl->x11 || impl->x11->hasWindowManager();
  if (options.fullscreen) impl->setFullScreen(true);
  impl->applyScreenSaver();
  impl->pointerMoved();
  sdl->ShowWindow(window);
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
