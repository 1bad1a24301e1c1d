/*
 * Sends text and the bell through stdio, flushing each time, and takes single keys from standard
 * input between beginKeyWait() and endKeyWait(). Without a terminal there, active_ stays false and
 * takeKey() returns false at once.
 */
#include "hosts/system/posix/posix_console.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>

namespace dc {

bool PosixConsole::isTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

void PosixConsole::write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void PosixConsole::bell() {
  if (isTerminal()) {
    write("\a");
  } else if (::isatty(STDERR_FILENO) == 1) {
    std::fputc('\a', stderr);
    std::fflush(stderr);
  }
}

void PosixConsole::beginKeyWait() {
  if (::isatty(STDIN_FILENO) != 1) return;
  termios settings{};
  if (::tcgetattr(STDIN_FILENO, &settings) != 0) return;
  savedSettings_ = settings;
  settings.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  // With VMIN and VTIME both 0, a read never waits for a byte.
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  active_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &settings) == 0;
}

void PosixConsole::endKeyWait() {
  // Settings go back even if the switch failed; after the reset, a second call, such as the
  // destructor's, changes nothing.
  if (savedSettings_) ::tcsetattr(STDIN_FILENO, TCSANOW, &*savedSettings_);
  savedSettings_.reset();
  active_ = false;
}

void PosixConsole::discardKeys() {
  if (active_) ::tcflush(STDIN_FILENO, TCIFLUSH);
}

bool PosixConsole::takeKey() {
  if (!active_) return false;
  pollfd in{STDIN_FILENO, POLLIN, 0};
  if (::poll(&in, 1, 0) != 1) return false;
  char key = 0;
  return ::read(STDIN_FILENO, &key, 1) == 1;
}

}  // namespace dc
