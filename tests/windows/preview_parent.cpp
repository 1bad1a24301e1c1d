// The window the Screen Saver Settings dialog shows a screen saver's preview
// in, for the tests: a top-level window titled "Preview parent" whose
// client area is WIDTH x HEIGHT; it runs `SCREEN-SAVER /p HWND`, prints the
// size of the child window that program puts in it ("child W x H", or "no
// child" after 10 s), and that program's exit status once its own window is
// closed, or once the program ends.
//
// usage: preview_parent SCREEN-SAVER WIDTH HEIGHT
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) ::PostQuitMessage(0);
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: preview_parent SCREEN-SAVER WIDTH HEIGHT\n");
    return 2;
  }
  WNDCLASSW type{};
  type.lpfnWndProc = procedure;
  type.hInstance = ::GetModuleHandleW(nullptr);
  type.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  type.lpszClassName = L"PreviewParent";
  ::RegisterClassW(&type);
  RECT frame{0, 0, std::wcstol(argv[2], nullptr, 10), std::wcstol(argv[3], nullptr, 10)};
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  ::AdjustWindowRect(&frame, style, FALSE);
  HWND window = ::CreateWindowW(L"PreviewParent", L"Preview parent", style | WS_VISIBLE, 50, 50,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                nullptr, type.hInstance, nullptr);
  std::wstring command = L"\"" + std::wstring(argv[1]) + L"\" /p " +
                         std::to_wstring(reinterpret_cast<uintptr_t>(window));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
    std::fprintf(stderr, "preview_parent: cannot run the screen saver\n");
    return 1;
  }
  bool childTold = false;
  const ULONGLONG started = ::GetTickCount64();
  for (;;) {
    const DWORD woke = ::MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 100, QS_ALLINPUT);
    if (!childTold) {
      RECT client{};
      if (HWND child = ::FindWindowExW(window, nullptr, nullptr, nullptr);
          child != nullptr && ::GetClientRect(child, &client)) {
        std::printf("child %ld x %ld\n", client.right, client.bottom);
        childTold = true;
      } else if (::GetTickCount64() - started > 10000) {
        std::printf("no child\n");
        childTold = true;
      }
      std::fflush(stdout);
    }
    if (woke == WAIT_OBJECT_0) break;
    MSG message;
    bool quit = false;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) quit = true;
      ::DispatchMessageW(&message);
    }
    if (quit) break;
  }
  // The screen saver's preview ends with the window it is in.
  ::WaitForSingleObject(process.hProcess, 5000);
  DWORD status = 0;
  ::GetExitCodeProcess(process.hProcess, &status);
  std::printf("preview status %lu\n", status);
  std::fflush(stdout);
  return 0;
}
