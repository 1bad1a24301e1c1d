#include "hosts/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace dc {

namespace {

// Alternate screen, cursor hidden, autowrap off, colours reset, cleared.
constexpr std::string_view enterSequence = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[H\x1b[2J";
// Colours reset, autowrap on, cursor shown, main screen back.
constexpr std::string_view leaveSequence = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGSYS, SIGTRAP};
constexpr int caughtSignals[] = {SIGINT, SIGTERM, SIGHUP,  SIGWINCH, SIGSEGV, SIGBUS,
                                 SIGFPE, SIGILL,  SIGABRT, SIGQUIT,  SIGSYS,  SIGTRAP};

// What the handlers need, set up before they are installed: one session at
// a time. Only async-signal-safe calls touch it from a handler.
struct Held {
  bool active = false;         // the terminal is in our modes
  bool onAlternate = false;    // ... and shows the alternate screen
  termios saved{};             // the settings it had
  int wakePipe[2] = {-1, -1};  // a signal writes a byte here to end a wait
  struct sigaction previous[std::size(caughtSignals)]{};
};
Held held;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t stopReceived = 0;

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// Safe in a signal handler: write() and tcsetattr() only.
void restoreTerminal() {
  if (!held.active) return;
  held.active = false;
  if (held.onAlternate) writeAll(STDOUT_FILENO, leaveSequence);
  held.onAlternate = false;
  ::tcsetattr(STDIN_FILENO, TCSADRAIN, &held.saved);
}

void wake() {
  const int saved = errno;
  if (held.wakePipe[1] >= 0) (void)!::write(held.wakePipe[1], "", 1);
  errno = saved;
}

void onSignal(int signal) {
  if (signal == SIGWINCH) {
    resized = 1;
    wake();
    return;
  }
  if (signal == SIGINT || signal == SIGTERM || signal == SIGHUP) {
    stopReceived = signal;
    wake();
    return;
  }
  // A fatal signal: the terminal first, then the signal's own ending (the
  // handler was installed to reset itself, so raising it again ends the
  // process as it would have ended without us).
  restoreTerminal();
  ::raise(signal);
}

void installHandlers() {
  for (size_t i = 0; i < std::size(caughtSignals); ++i) {
    const int signal = caughtSignals[i];
    ::sigaction(signal, nullptr, &held.previous[i]);
    // A stop signal ignored when we started (a background job's SIGINT,
    // nohup's SIGHUP) stays ignored.
    const bool stop =
        std::find(std::begin(stopSignals), std::end(stopSignals), signal) != std::end(stopSignals);
    if (stop && held.previous[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int fatal : fatalSignals)
      if (signal == fatal) action.sa_flags = SA_RESETHAND | SA_NODEFER;
    ::sigaction(signal, &action, nullptr);
  }
}

void removeHandlers() {
  for (size_t i = 0; i < std::size(caughtSignals); ++i)
    ::sigaction(caughtSignals[i], &held.previous[i], nullptr);
}

void restoreAtExit() { restoreTerminal(); }

// Job control: SIGTSTP from outside asks for the same stop as Ctrl+Z, and
// SIGCONT after a stop from outside (SIGSTOP) means the terminal has to be
// taken again.
struct JobControl {
  termios raw{};  // the settings the clock runs with
  struct sigaction previousStop {};
  struct sigaction previousContinue {};
};
JobControl jobs;
volatile std::sig_atomic_t stopAsked = 0;
volatile std::sig_atomic_t continued = 0;

void onJobSignal(int signal) {
  (signal == SIGTSTP ? stopAsked : continued) = 1;
  wake();
}

void installJobControl(const termios& raw) {
  jobs.raw = raw;
  stopAsked = 0;
  continued = 0;
  struct sigaction action {};
  action.sa_handler = onJobSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTSTP, nullptr, &jobs.previousStop);
  // Ignored when we started (an orphaned job): it stays so.
  if (jobs.previousStop.sa_handler != SIG_IGN) ::sigaction(SIGTSTP, &action, nullptr);
  ::sigaction(SIGCONT, &action, &jobs.previousContinue);
}

void removeJobControl() {
  ::sigaction(SIGTSTP, &jobs.previousStop, nullptr);
  ::sigaction(SIGCONT, &jobs.previousContinue, nullptr);
}

// Raw mode again, and the alternate screen where the clock had it.
void retakeTerminal(bool alternate) {
  held.active = true;
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &jobs.raw);
  if (!alternate) return;
  held.onAlternate = true;
  writeAll(STDOUT_FILENO, enterSequence);
}

}  // namespace

bool TerminalSession::available() {
  return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
}

std::unique_ptr<TerminalSession> TerminalSession::open(std::string& error) {
  if (!available()) {
    error = "standard input and output are not a terminal";
    return nullptr;
  }
  termios raw{};
  if (::tcgetattr(STDIN_FILENO, &raw) != 0) {
    error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
    return nullptr;
  }
  if (held.wakePipe[0] < 0) {
    if (::pipe2(held.wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
      error = std::string("cannot make a pipe: ") + std::strerror(errno);
      return nullptr;
    }
    static bool registered = false;
    if (!registered) std::atexit(restoreAtExit);
    registered = true;
  }
  held.saved = raw;
  raw.c_iflag &=
      static_cast<tcflag_t>(~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON));
  raw.c_oflag &= static_cast<tcflag_t>(~OPOST);
  raw.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL | ICANON | ISIG | IEXTEN));
  raw.c_cflag = static_cast<tcflag_t>((raw.c_cflag & ~(CSIZE | PARENB)) | CS8);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  resized = 0;
  stopReceived = 0;
  installHandlers();
  held.active = true;
  if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) {
    error = std::string("cannot put the terminal in raw mode: ") + std::strerror(errno);
    held.active = false;
    removeHandlers();
    return nullptr;
  }
  held.onAlternate = true;
  writeAll(STDOUT_FILENO, enterSequence);
  installJobControl(raw);
  return std::unique_ptr<TerminalSession>(new TerminalSession());
}

TerminalSession::~TerminalSession() {
  restoreTerminal();
  removeJobControl();
  removeHandlers();
}

void TerminalSession::write(std::string_view bytes) { writeAll(STDOUT_FILENO, bytes); }

TerminalSession::Size TerminalSession::size() const {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
    return {0, 0};
  return {size.ws_col, size.ws_row};
}

TerminalSession::Wake TerminalSession::wait(int milliseconds, std::string& input) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {held.wakePipe[0], POLLIN, 0}};
  if (resized || stopReceived) milliseconds = 0;
  const int ready = ::poll(fds, 2, milliseconds);
  if (fds[1].revents & POLLIN) {
    char drain[64];
    while (::read(held.wakePipe[0], drain, sizeof drain) > 0) {}
  }
  if (ready < 0) return errno == EINTR ? Wake::Signal : Wake::TimedOut;
  if (fds[0].revents & POLLIN) {
    char bytes[4096];
    const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (n > 0) {
      input.append(bytes, static_cast<size_t>(n));
      return Wake::Input;
    }
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) return Wake::Hangup;
  } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    return Wake::Hangup;
  }
  if (resized || stopReceived) return Wake::Signal;
  return ready == 0 ? Wake::TimedOut : Wake::Signal;
}

bool TerminalSession::takeResize() {
  if (!resized) return false;
  resized = 0;
  return true;
}

int TerminalSession::stopSignal() const { return stopReceived; }

void TerminalSession::leaveScreen() {
  if (!held.onAlternate) return;
  held.onAlternate = false;
  writeAll(STDOUT_FILENO, leaveSequence);
}

bool TerminalSession::takeStopRequest() {
  if (!stopAsked) return false;
  stopAsked = 0;
  return true;
}

bool TerminalSession::takeContinued() {
  if (!continued) return false;
  continued = 0;
  // Stopped from outside, the terminal may have been set otherwise since.
  if (held.active) retakeTerminal(held.onAlternate);
  return true;
}

void TerminalSession::suspend() {
  const bool alternate = held.onAlternate;
  restoreTerminal();
  // Stopped as the terminal's own Ctrl+Z stops a job: the whole process
  // group, with the signal's default action, until the shell's fg.
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &stop, &ours);
  ::kill(0, SIGTSTP);
  ::sigaction(SIGTSTP, &ours, nullptr);
  stopAsked = 0;
  continued = 0;
  retakeTerminal(alternate);
}

}  // namespace dc
