/*
 * Writes to standard output, rings the bell and reads single keys from the input terminal. Output
 * is flushed after each write. TerminalKeys turns off line buffering and echo for its lifetime and
 * puts the saved settings back when destroyed; its key calls act only if that switch succeeded.
 */
#include "platform/console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace dc {

struct TerminalKeys::Saved {
  termios settings;
};

bool consoleIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

void writeConsole(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void ringBell() {
  if (consoleIsTerminal()) {
    writeConsole("\a");
  } else if (::isatty(STDERR_FILENO) == 1) {
    std::fputc('\a', stderr);
    std::fflush(stderr);
  }
}

TerminalKeys::TerminalKeys() {
  if (::isatty(STDIN_FILENO) != 1) return;
  termios settings{};
  if (::tcgetattr(STDIN_FILENO, &settings) != 0) return;
  saved_ = std::make_unique<Saved>(Saved{settings});
  settings.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  // With both at zero a read returns at once, even when no key is waiting.
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  active_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &settings) == 0;
}

TerminalKeys::~TerminalKeys() {
  // Depends on saved_, not active_: the settings go back even if changing them reported failure.
  if (saved_) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_->settings);
}

void TerminalKeys::discard() {
  if (active_) ::tcflush(STDIN_FILENO, TCIFLUSH);
}

bool TerminalKeys::takeKey() {
  if (!active_) return false;
  pollfd in{STDIN_FILENO, POLLIN, 0};
  if (::poll(&in, 1, 0) != 1) return false;
  char key = 0;
  return ::read(STDIN_FILENO, &key, 1) == 1;
}

}  // namespace dc
