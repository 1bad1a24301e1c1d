#include "hosts/windows/windows_host.h"

#include <windows.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <vector>

#include "hosts/shared/desktop_window.h"
#include "hosts/shared/picture_diff.h"
#include "hosts/system/stop_requests.h"
#include "hosts/system/user_folders.h"
#include "hosts/system/wide_text.h"
#include "hosts/windows/windows_bell.h"
#include "hosts/windows/windows_keys.h"
#include "platform/colour.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace dc {

namespace {

constexpr wchar_t windowClass[] = L"DebtClockWindow";
// Held by the full-screen screen saver while it runs, for this user's session.
constexpr wchar_t screenSaverMutex[] = L"Local\\DebtClockScreenSaver";
constexpr DWORD windowedStyle = WS_OVERLAPPEDWINDOW;
// The program's icon in its resources (debtclock.rc).
constexpr int iconResource = 1;
// The frame a window of `style` has around its client area at `dpi`.
WindowFrame frameOf(DWORD style, UINT dpi) {
  RECT rect{0, 0, 0, 0};
  ::AdjustWindowRectExForDpi(&rect, style, FALSE, 0, dpi);
  return {-rect.left, -rect.top, rect.right, rect.bottom};
}

WindowArea workAreaOf(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  ::GetMonitorInfoW(monitor, &info);
  const RECT& work = info.rcWork;
  return {work.left, work.top, work.right - work.left, work.bottom - work.top};
}

// The picture as the window last showed it: a DIB section of 8-bit colour
// indices into the 16 colours, rows from the top, selected into a memory DC
// that the window's DC stretches from.
struct Picture {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  uint8_t* bits = nullptr;
  int stride = 0;  // a row's bytes, in whole 4-byte words

  Picture() = default;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool make(int width = screenWidth, int height = screenHeight) {
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colours[16];
    } info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = width;
    info.header.biHeight = -height;  // top-down
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = 16;
    for (int i = 0; i < 16; ++i) info.colours[i] = {palette[i].b, palette[i].g, palette[i].r, 0};
    dc = ::CreateCompatibleDC(nullptr);
    void* pixels = nullptr;
    bitmap = ::CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &pixels,
                                nullptr, 0);
    if (dc == nullptr || bitmap == nullptr) return false;
    bits = static_cast<uint8_t*>(pixels);
    stride = (width + 3) / 4 * 4;
    previous = ::SelectObject(dc, bitmap);
    return true;
  }

  ~Picture() {
    if (previous != nullptr) ::SelectObject(dc, previous);
    if (bitmap != nullptr) ::DeleteObject(bitmap);
    if (dc != nullptr) ::DeleteDC(dc);
  }

  uint8_t* row(int y) const { return bits + static_cast<ptrdiff_t>(y) * stride; }
};

// Where a picture goes in the window. Shrunk below one pixel a pixel, it is
// sampled here, each window pixel the screen pixel it falls in as on every
// host, into a picture of its own size: GDI's stretching would pick pixels
// of its own choosing.
struct Place {
  explicit Place(const WindowArea& area) : edges(area) {
    if (area.width > 0 && area.height > 0 &&
        (area.width < screenWidth || area.height < screenHeight)) {
      shrunk = std::make_unique<Picture>();
      if (!shrunk->make(area.width, area.height)) shrunk.reset();
    }
  }
  PixelEdges edges;
  std::unique_ptr<Picture> shrunk;
};

// The rectangles of the monitors in the coordinates of a window at `origin`.
std::vector<RECT> monitorsFrom(POINT origin) {
  std::vector<RECT> monitors;
  ::EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR, HDC, LPRECT rect, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<RECT>*>(list)->push_back(*rect);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&monitors));
  for (RECT& monitor : monitors) ::OffsetRect(&monitor, -origin.x, -origin.y);
  return monitors;
}

}  // namespace

struct WindowsHost::Impl {
  explicit Impl(DesktopWindowOptions& options)
      : core(std::move(options.run), std::cout, std::cerr),
        screenSaver(options.screenSaver),
        role(options.role) {}

  ~Impl() {
    ::SetThreadExecutionState(ES_CONTINUOUS);
    if (window != nullptr) {
      ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      ::DestroyWindow(window);
    }
    if (saverMutex != nullptr) ::CloseHandle(saverMutex);
  }

  HWND window = nullptr;
  RealTimeCore core;
  StopRequests stopRequests;  // Ctrl+C in the console it was started from
  WindowsBell bell;
  std::optional<bool> screenSaver;  // the user's choice, if any
  ShownScreen shown;                // what the window shows now
  Picture picture;                  // the same, as the DIB it is drawn from
  bool redrawAll = true;
  bool fullScreen = false;
  WINDOWPLACEMENT windowed{};  // where the window was before full screen
  IdlePointer pointer;
  LPARAM pointerAt = -1;  // where it was last seen, as WM_MOUSEMOVE tells it
  // While messages are handled: where keys go, and whether the program
  // should look at once.
  KeyboardBuffer* keyboard = nullptr;
  bool wake = false;
  WindowRole role;
  HANDLE saverMutex = nullptr;
  std::optional<POINT> pointerFirstAt;  // a screen saver ends when it stirs
  // Where the monitors are in the window: a screen saver's picture on each.
  std::vector<RECT> monitors;

  // The window's own DC (CS_OWNDC), kept with its stretch mode, and the
  // client area's size as the last WM_SIZE gave it, with the picture's
  // place there: a frame asks the system nothing it already knows.
  HDC dc = nullptr;
  SIZE client{};
  std::vector<Place> places;  // the picture's, one a monitor for a screen saver

  bool saver() const { return role != WindowRole::Clock; }
  bool openScreenSaver(const DesktopWindowOptions& options, HINSTANCE instance, std::string& error);

  // Where the picture goes in a client area of the size WM_SIZE gave.
  void fitPlaces() {
    places.clear();
    if (role != WindowRole::ScreenSaver || monitors.empty()) {
      const PictureFit fit =
          role == WindowRole::ScreenSaverPreview ? PictureFit::Preview : PictureFit::WholeMultiples;
      places.emplace_back(fitPicture(client.cx, client.cy, fit));
      return;
    }
    for (const RECT& monitor : monitors) {
      WindowArea area = fitPicture(monitor.right - monitor.left, monitor.bottom - monitor.top);
      area.x += monitor.left;
      area.y += monitor.top;
      places.emplace_back(area);
    }
  }

  // Stretches a block of the picture onto the window, each screen pixel
  // onto the window pixels that show it.
  void draw(const Rect& block) const {
    for (const Place& place : places) {
      const PixelEdges& edges = place.edges;
      const WindowArea to = edges.areaOf(block);
      if (!place.shrunk) {
        ::StretchBlt(dc, to.x, to.y, to.width, to.height, picture.dc, block.x1, block.y1,
                     block.x2 - block.x1 + 1, block.y2 - block.y1 + 1, SRCCOPY);
        continue;
      }
      if (to.width <= 0 || to.height <= 0) continue;
      for (int y = block.y1; y <= block.y2; ++y) {
        const uint8_t* in = picture.row(y);
        for (int row = edges.rows[y]; row < edges.rows[y + 1]; ++row) {
          uint8_t* out = place.shrunk->row(row);
          for (int x = block.x1; x <= block.x2; ++x)
            for (int column = edges.columns[x]; column < edges.columns[x + 1]; ++column)
              out[column] = in[x];
        }
      }
      ::BitBlt(dc, to.x, to.y, to.width, to.height, place.shrunk->dc, to.x - edges.area.x,
               to.y - edges.area.y, SRCCOPY);
    }
  }

  // The whole client area: the pictures between black bars.
  void paintAll() const {
    for (const Place& place : places) {
      const WindowArea& area = place.edges.area;
      ::ExcludeClipRect(dc, area.x, area.y, area.x + area.width, area.y + area.height);
    }
    const RECT whole{0, 0, client.cx, client.cy};
    ::FillRect(dc, &whole, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::SelectClipRgn(dc, nullptr);
    draw({0, 0, screenWidth - 1, screenHeight - 1});
  }

  // Sends the rows that changed to the picture and the window: the band
  // runs from the highest to the lowest row drawn since the last time,
  // which on the main screen is the debt's row down to the year marker.
  void show(Screen& screen) {
    const DirtyBand band = screen.takeDirty();
    if (!redrawAll && band.empty()) return;
    shown.take(screen, redrawAll ? DirtyBand{0, screenHeight - 1} : band, redrawAll,
               [&](const Rect& block) {
                 for (int y = block.y1; y <= block.y2; ++y)
                   std::memcpy(picture.row(y) + block.x1, shown.row(y) + block.x1,
                               static_cast<size_t>(block.x2 - block.x1 + 1));
                 if (!redrawAll) draw(block);
               });
    if (redrawAll) {
      paintAll();
      core.noteFirstFrame();
      redrawAll = false;
    }
  }

  // A screen saver leaves the display's power saving to the system.
  bool holdDisplay() const { return !saver() && !screenSaverAllowed(screenSaver, fullScreen); }
  void applyScreenSaver() const {
    ::SetThreadExecutionState(
        holdDisplay() ? ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED : ES_CONTINUOUS);
  }

  // Full screen is the window without its frame over the whole monitor it
  // is on; leaving it puts the window back where it was.
  void setFullScreen(bool on) {
    if (on == fullScreen) return;
    if (on) {
      windowed.length = sizeof windowed;
      ::GetWindowPlacement(window, &windowed);
      MONITORINFO info{};
      info.cbSize = sizeof info;
      ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
      const RECT& monitor = info.rcMonitor;
      ::SetWindowLongPtrW(window, GWL_STYLE,
                          WS_POPUP | (::GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE));
      ::SetWindowPos(window, HWND_TOP, monitor.left, monitor.top, monitor.right - monitor.left,
                     monitor.bottom - monitor.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    } else {
      ::SetWindowLongPtrW(window, GWL_STYLE,
                          windowedStyle | (::GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE));
      ::SetWindowPlacement(window, &windowed);
      ::SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
    fullScreen = on;
    applyScreenSaver();
    pointerMoved();
    ::InvalidateRect(window, nullptr, FALSE);
  }

  void pointerMoved() {
    if (pointer.moved(steadyMicroseconds())) ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  }

  void hideIdlePointer() {
    if (!pointer.hidesNow(fullScreen, steadyMicroseconds())) return;
    POINT at{};
    if (::GetCursorPos(&at) && ::WindowFromPoint(at) == window) ::SetCursor(nullptr);
  }

  void push(const std::string& key) {
    if (key.empty() || keyboard == nullptr) return;
    keyboard->push(key);
    wake = true;
  }

  // The window's own keys, then the PC's named keys and Ctrl with a
  // letter; a key with a character comes again as WM_CHAR.
  bool keyDown(WPARAM virtualKey, LPARAM flags) {
    const bool alt = ::GetKeyState(VK_MENU) < 0;
    const bool repeat = (flags & (1 << 30)) != 0;
    // Ctrl with Alt is AltGr on many layouts: its character comes as WM_CHAR.
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0 && !alt;
    if (virtualKey == VK_F11 || (alt && virtualKey == VK_RETURN)) {
      if (!repeat) setFullScreen(!fullScreen);
      return true;
    }
    if (alt && (virtualKey == VK_F4 || virtualKey == VK_SPACE)) return false;  // the system's
    push(keyDownText(static_cast<unsigned>(virtualKey), ctrl));
    return true;
  }

  // A full-screen screen saver ends on a key, a click or a pointer that
  // stirs; its preview takes no input at all. True when the message was
  // the screen saver's.
  bool saverInput(UINT message, LPARAM lParam) {
    switch (message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
      case WM_LBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_XBUTTONDOWN:
        if (role == WindowRole::ScreenSaver) end();
        return true;
      case WM_MOUSEMOVE: {
        const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (!pointerFirstAt) pointerFirstAt = at;
        if (role == WindowRole::ScreenSaver &&
            pointerStirred(pointerFirstAt->x, pointerFirstAt->y, at.x, at.y))
          end();
        return true;
      }
      case WM_SETCURSOR:
        if (role != WindowRole::ScreenSaver) return false;
        ::SetCursor(nullptr);
        return true;
      case WM_KEYUP:
      case WM_SYSKEYUP:
      case WM_CHAR:
      case WM_SYSCHAR:
      case WM_GETMINMAXINFO: return true;
      default: return false;
    }
  }

  void end() {
    core.end();
    wake = true;
  }

  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (saver() && saverInput(message, lParam)) return message == WM_SETCURSOR ? TRUE : 0;
    switch (message) {
      case WM_NCDESTROY: {  // a preview's window goes with the dialog it is in
        const LRESULT result = ::DefWindowProcW(window, message, wParam, lParam);
        window = nullptr;
        end();
        return result;
      }
      case WM_CLOSE:  // the close box, Alt+F4, the task bar: as Q does
        core.end();
        wake = true;
        return 0;
      case WM_PAINT: {
        PAINTSTRUCT paint;
        ::BeginPaint(window, &paint);
        paintAll();
        ::EndPaint(window, &paint);
        return 0;
      }
      case WM_ERASEBKGND: return 1;  // every pixel is painted
      case WM_SIZE:
        client = {LOWORD(lParam), HIWORD(lParam)};
        fitPlaces();
        ::InvalidateRect(window, nullptr, FALSE);
        return 0;
      case WM_GETMINMAXINFO: {
        // The whole picture at least, frame included.
        const WindowFrame frame = frameOf(windowedStyle, ::GetDpiForWindow(window));
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {
            screenWidth + frame.left + frame.right, screenHeight + frame.top + frame.bottom};
        return 0;
      }
      case WM_DPICHANGED: {
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        if (!fullScreen)
          ::SetWindowPos(window, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
      }
      case WM_SYSCOMMAND:
        if (holdDisplay() &&
            ((wParam & 0xFFF0) == SC_SCREENSAVE || (wParam & 0xFFF0) == SC_MONITORPOWER))
          return 0;
        break;
      case WM_MOUSEMOVE:
        // Windows repeats the last place when the pointer changes shape.
        if (lParam != pointerAt) pointerMoved();
        pointerAt = lParam;
        return 0;
      case WM_SETCURSOR:
        if (pointer.hidden() && LOWORD(lParam) == HTCLIENT) {
          ::SetCursor(nullptr);
          return TRUE;
        }
        break;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        if (keyDown(wParam, lParam)) return 0;
        break;
      case WM_SYSKEYUP:
        // F10 and Alt alone would open the window's menu and take the next
        // key; Alt+Space still opens it.
        if (wParam == VK_F10 || wParam == VK_MENU) return 0;
        break;
      case WM_CHAR: push(characterText(static_cast<unsigned>(wParam))); return 0;
      case WM_SYSCHAR:
        if (wParam == ' ') break;  // the window menu
        return 0;                  // no beep for the Alt keys the clock has no use for
      default: break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
  }

  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* impl = static_cast<Impl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
      impl->window = window;
      impl->dc = ::GetDC(window);
      ::SetStretchBltMode(impl->dc, COLORONCOLOR);
      ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(impl));
    }
    auto* impl = reinterpret_cast<Impl*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (impl == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
    return impl->handle(message, wParam, lParam);
  }

  // Handles the messages that have come; true when the program should look
  // at once (a key, the window closed).
  bool handleMessages(KeyboardBuffer& buffer) {
    keyboard = &buffer;
    wake = false;
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    keyboard = nullptr;
    if (StopRequests::requested()) {
      core.end();
      wake = true;
    }
    return wake;
  }
};

bool WindowsHost::screenSaverRuns() {
  const HANDLE running = ::OpenMutexW(SYNCHRONIZE, FALSE, screenSaverMutex);
  if (running == nullptr) return false;
  ::CloseHandle(running);
  return true;
}

void WindowsHost::showScreenSaverSettings(uintptr_t owner) {
  const std::string text =
      "This screen saver shows the U.S. National Debt Clock running: the national debt of "
      "fiscal year 1993 growing in real time, with the debt per taxpayer and per head, its bar "
      "chart and its parade of cars.\n\n"
      "Its figures are the clock's own, as last saved in the clock's update dialog, in " +
      userDataFolder() +
      ". The screen saver only reads them; to change them, run the clock and press H, then U.";
  ::MessageBoxW(reinterpret_cast<HWND>(owner), widened(text).c_str(),
                widened(WindowTitle::own).c_str(), MB_OK | MB_ICONINFORMATION);
}

// A screen saver's window: a top-most popup over every monitor, or a child
// over the whole client area of the preview's window.
bool WindowsHost::Impl::openScreenSaver(const DesktopWindowOptions& options, HINSTANCE instance,
                                        std::string& error) {
  HWND parent = nullptr;
  DWORD style = WS_POPUP | WS_VISIBLE;
  DWORD extended = WS_EX_TOPMOST;
  RECT area{::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0};
  area.right = area.left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
  area.bottom = area.top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  if (options.role == WindowRole::ScreenSaverPreview) {
    parent = reinterpret_cast<HWND>(options.previewParent);
    if (!::IsWindow(parent) || !::GetClientRect(parent, &area)) {
      error = "cannot show the preview: no window " + std::to_string(options.previewParent);
      return false;
    }
    style = WS_CHILD | WS_VISIBLE;
    extended = 0;
  } else {
    saverMutex = ::CreateMutexW(nullptr, TRUE, screenSaverMutex);
    monitors = monitorsFrom({area.left, area.top});
    fullScreen = true;
  }
  if (::CreateWindowExW(extended, windowClass, widened(WindowTitle::own).c_str(), style, area.left,
                        area.top, area.right - area.left, area.bottom - area.top, parent, nullptr,
                        instance, this) == nullptr) {
    error = "cannot open the screen saver's window: error " + std::to_string(::GetLastError());
    return false;
  }
  applyScreenSaver();
  if (options.role == WindowRole::ScreenSaver) ::SetForegroundWindow(window);
  return true;
}

std::unique_ptr<WindowsHost> WindowsHost::open(DesktopWindowOptions options, std::string& error) {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW windowType{};
  windowType.cbSize = sizeof windowType;
  windowType.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
  windowType.lpfnWndProc = Impl::procedure;
  windowType.hInstance = instance;
  windowType.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(iconResource));
  windowType.hIconSm = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(iconResource),
                                                       IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                                       ::GetSystemMetrics(SM_CYSMICON), 0));
  windowType.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowType.lpszClassName = windowClass;
  if (::RegisterClassExW(&windowType) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    error = "cannot open a window: the window class was refused";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>(options);
  if (!impl->picture.make()) {
    error = "cannot open a window: no memory for the picture";
    return nullptr;
  }
  if (options.role != WindowRole::Clock) {
    if (!impl->openScreenSaver(options, instance, error)) return nullptr;
    return std::unique_ptr<WindowsHost>(new WindowsHost(std::move(impl)));
  }
  // The window opens in the work area of the primary monitor (without the
  // task bar), at the scale that fits there with its frame.
  const WindowArea work = workAreaOf(::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY));
  const WindowFrame frame = frameOf(windowedStyle, ::GetDpiForSystem());
  const OpeningScale scale = openingScale(options.scale, work, frame);
  if (!scale.notice.empty()) std::cerr << scale.notice << '\n';
  const WindowArea place = openingPlace(scale.scale, work, frame);
  if (::CreateWindowExW(0, windowClass, widened(WindowTitle::own).c_str(), windowedStyle, place.x,
                        place.y, place.width, place.height, nullptr, nullptr, instance,
                        impl.get()) == nullptr) {
    const DWORD reason = ::GetLastError();
    error = reason == 0 ? "cannot open a window: no desktop to open it on"
                        : "cannot open a window: error " + std::to_string(reason);
    return nullptr;
  }
  if (options.fullscreen) impl->setFullScreen(true);
  impl->applyScreenSaver();
  impl->pointerMoved();
  // As the shortcut that started it asks: normal, maximised or minimised.
  ::ShowWindow(impl->window, SW_SHOWDEFAULT);
  return std::unique_ptr<WindowsHost>(new WindowsHost(std::move(impl)));
}

WindowsHost::WindowsHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

WindowsHost::~WindowsHost() = default;

void WindowsHost::start(const Screen&, KeyboardBuffer&) {}

LocalTime WindowsHost::now(const Screen& screen, KeyboardBuffer& keyboard) {
  return impl_->core.now(screen, keyboard);
}

void WindowsHost::idle(Screen& screen, KeyboardBuffer& keyboard) {
  Impl& host = *impl_;
  host.show(screen);
  host.hideIdlePointer();
  host.core.waitForStep(screen, keyboard, [&](int milliseconds) {
    ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(milliseconds), QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
    const bool wake = host.handleMessages(keyboard);
    host.hideIdlePointer();
    return wake;
  });
}

void WindowsHost::pollInput(KeyboardBuffer& keyboard) { impl_->handleMessages(keyboard); }

bool WindowsHost::endRequested() const { return impl_->core.ending(); }

void WindowsHost::present(Screen& screen) { impl_->show(screen); }

void WindowsHost::ring() {
  impl_->core.countBeep();
  impl_->bell.ring();
}

RunStats WindowsHost::stats(int64_t ticks) const { return impl_->core.windowStats(ticks); }

const ScriptOutcome& WindowsHost::outcome() const { return impl_->core.outcome(); }

}  // namespace dc
