#include "hosts/windows/windows_host.h"

#include <windows.h>

#include <cstring>
#include <iostream>

#include "hosts/shared/desktop_window.h"
#include "hosts/shared/picture_diff.h"
#include "hosts/system/stop_requests.h"
#include "hosts/system/wide_text.h"
#include "hosts/windows/windows_bell.h"
#include "hosts/windows/windows_keys.h"
#include "platform/colour.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace dc {

namespace {

constexpr wchar_t windowClass[] = L"DebtClockWindow";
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

  bool make() {
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colours[16];
    } info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = screenWidth;
    info.header.biHeight = -screenHeight;  // top-down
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
    previous = ::SelectObject(dc, bitmap);
    return true;
  }

  ~Picture() {
    if (previous != nullptr) ::SelectObject(dc, previous);
    if (bitmap != nullptr) ::DeleteObject(bitmap);
    if (dc != nullptr) ::DeleteDC(dc);
  }

  uint8_t* row(int y) const { return bits + static_cast<ptrdiff_t>(y) * screenWidth; }
};

}  // namespace

struct WindowsHost::Impl {
  explicit Impl(DesktopWindowOptions& options)
      : core(std::move(options.run), std::cout, std::cerr), screenSaver(options.screenSaver) {}

  ~Impl() {
    ::SetThreadExecutionState(ES_CONTINUOUS);
    if (window != nullptr) {
      ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      ::DestroyWindow(window);
    }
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

  // The window's own DC (CS_OWNDC), kept with its stretch mode, and the
  // client area's size as the last WM_SIZE gave it, with the picture's
  // place there: a frame asks the system nothing it already knows.
  HDC dc = nullptr;
  SIZE client{};
  PixelEdges edges;

  // Stretches a block of the picture onto the window, each screen pixel
  // onto the window pixels that show it.
  void draw(const Rect& block) const {
    const WindowArea to = edges.areaOf(block);
    ::StretchBlt(dc, to.x, to.y, to.width, to.height, picture.dc, block.x1, block.y1,
                 block.x2 - block.x1 + 1, block.y2 - block.y1 + 1, SRCCOPY);
  }

  // The whole client area: the picture between its black bars.
  void paintAll() const {
    const WindowArea& area = edges.area;
    const int right = area.x + area.width, bottom = area.y + area.height;
    const auto black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    const RECT bars[] = {{0, 0, client.cx, area.y},
                         {0, bottom, client.cx, client.cy},
                         {0, area.y, area.x, bottom},
                         {right, area.y, client.cx, bottom}};
    for (const RECT& bar : bars)
      if (bar.right > bar.left && bar.bottom > bar.top) ::FillRect(dc, &bar, black);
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

  bool holdDisplay() const { return !screenSaverAllowed(screenSaver, fullScreen); }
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

  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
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
        edges = PixelEdges(fitPicture(client.cx, client.cy));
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
