#include "hosts/system/windows/windows_console.h"

#include <io.h>

#include <cstdio>

#include "hosts/system/wide_text.h"

namespace dc {

namespace {

// Standard output as the C library writes it: redirected, the console the
// program was started from (attached at the start), or nothing.
HANDLE outputHandle() {
  const int fd = _fileno(stdout);
  return fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

bool hasOutput() {
  const HANDLE out = outputHandle();
  return out != nullptr && out != INVALID_HANDLE_VALUE;
}

}  // namespace

WindowsConsole::~WindowsConsole() {
  endKeyWait();
  if (unshown_.empty()) return;
  ::MessageBoxW(nullptr, widened(unshown_).c_str(), L"Debt Clock", MB_OK | MB_ICONERROR);
}

bool WindowsConsole::isTerminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(outputHandle(), &mode) != 0;
}

void WindowsConsole::write(std::string_view text) {
  if (!hasOutput()) {
    unshown_ += text;
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void WindowsConsole::bell() {
  if (isTerminal()) write("\a");
}

void WindowsConsole::beginKeyWait() {
  const HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (!::GetConsoleMode(in, &mode)) return;
  savedMode_ = mode;
  active_ =
      ::SetConsoleMode(in, mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT)) != 0;
}

void WindowsConsole::endKeyWait() {
  if (active_) ::SetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), savedMode_);
  active_ = false;
}

void WindowsConsole::discardKeys() {
  if (active_) ::FlushConsoleInputBuffer(::GetStdHandle(STD_INPUT_HANDLE));
}

bool WindowsConsole::takeKey() {
  if (!active_) return false;
  const HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
  // Mouse, focus and key-release records are passed over.
  for (;;) {
    DWORD waiting = 0;
    if (!::GetNumberOfConsoleInputEvents(in, &waiting) || waiting == 0) return false;
    INPUT_RECORD record{};
    DWORD read = 0;
    if (!::ReadConsoleInputW(in, &record, 1, &read) || read == 0) return false;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return true;
  }
}

}  // namespace dc
