#include "hosts/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "hosts/system/posix/posix_stop_requests.h"
#include "hosts/system/stop_requests.h"

namespace dc {

namespace {

// Alternate screen, cursor hidden, autowrap off, colours reset, cleared.
constexpr std::string_view enterSequence = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[H\x1b[2J";
// Colours reset, autowrap on, cursor shown, main screen back.
constexpr std::string_view leaveSequence = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
// Ends any sequence the terminal is in the middle of (an image cut short).
constexpr std::string_view cancelSequence = "\x18";

// What the handlers need, set up before they are installed: one session at
// a time. Only async-signal-safe calls touch it from a handler.
struct Held {
  bool active = false;         // the terminal is in our modes
  bool onAlternate = false;    // ... and shows the alternate screen
  bool ending = false;         // the terminal is being given back
  bool stuck = false;          // its output found no room in time: nothing more is written
  volatile std::sig_atomic_t cut = 0;  // a sequence sent is written only in part
  char leavePrefix[64] = {};   // written before the leave sequence
  size_t leavePrefixSize = 0;
  int out = -1;                // the terminal opened again, without blocking
  termios saved{};             // the settings it had
  int wakePipe[2] = {-1, -1};  // a resize writes a byte here to end a wait
  struct sigaction previousResize {};
};
Held held;
volatile std::sig_atomic_t resized = 0;

// Once a stop signal has come or the terminal is being given back, a write
// waits this long at most for the terminal to take bytes.
constexpr int endingGraceMilliseconds = 500;

int64_t monotonicMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// Waits for the terminal to take bytes: for as long as it takes while the
// run goes on, and from a stop on until `deadline` (set at the first wait
// then). False when the time is up.
bool waitForRoom(int fd, int64_t& deadline) {
  for (;;) {
    int timeout = -1;
    if (held.ending || StopRequests::requested()) {
      if (deadline < 0) deadline = monotonicMilliseconds() + endingGraceMilliseconds;
      timeout = static_cast<int>(std::max<int64_t>(0, deadline - monotonicMilliseconds()));
    }
    pollfd fds[2] = {{fd, POLLOUT, 0}, {stopRequestFd(), POLLIN, 0}};
    const int ready = ::poll(fds, timeout < 0 ? 2 : 1, timeout);
    if (ready > 0 && fds[0].revents != 0) return true;
    if (ready == 0) return false;
    if (ready < 0 && errno != EINTR) return false;
  }
}

// A reader that has stopped (a paused pane, a dead SSH session) holds a
// write up until a stop signal comes; after it the write gives up once the
// terminal has taken nothing for a while, and nothing more is written, so
// that the run ends and the settings are given back all the same. Where the
// terminal cannot be opened again without blocking, standard output itself
// is made so for the writes after the stop.
void writeAll(std::string_view bytes) {
  const int fd = held.out >= 0 ? held.out : STDOUT_FILENO;
  int64_t deadline = -1;
  int flags = -1;
  while (!bytes.empty() && !held.stuck) {
    if (held.out < 0 && flags < 0 && (held.ending || StopRequests::requested())) {
      flags = ::fcntl(fd, F_GETFL);
      if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    }
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) break;  // the terminal is gone
    if (errno == EAGAIN && !waitForRoom(fd, deadline)) held.stuck = true;
  }
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags);
}

// The way back: what the images need first, then the modes.
void leave() {
  writeAll({held.leavePrefix, held.leavePrefixSize});
  writeAll(leaveSequence);
}

// A sequence cut short is dropped from what the terminal has not read yet
// and ended, so that the way back is not read as a part of it.
void cancelCut() {
  if (!held.cut) return;
  held.cut = 0;
  ::tcflush(held.out >= 0 ? held.out : STDOUT_FILENO, TCOFLUSH);
  writeAll(cancelSequence);
}

// Safe in a signal handler: write(), poll(), tcflush() and tcsetattr()
// only. The settings come back at once, not after the output has drained,
// which a stopped reader would never let happen; and when the terminal takes
// nothing more, the frames it has not taken yet are dropped to make room for
// the way back, which its reader then finds when it reads again.
void restoreTerminal() {
  if (!held.active) return;
  held.active = false;
  held.ending = true;
  if (held.onAlternate) {
    cancelCut();
    leave();
    if (held.stuck) {
      ::tcflush(held.out >= 0 ? held.out : STDOUT_FILENO, TCOFLUSH);
      held.stuck = false;
      writeAll(cancelSequence);
      leave();
    }
  }
  held.onAlternate = false;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &held.saved);
}

void wake() {
  const int saved = errno;
  if (held.wakePipe[1] >= 0) (void)!::write(held.wakePipe[1], "", 1);
  errno = saved;
}

void onResize(int) {
  resized = 1;
  wake();
}

void installHandlers() {
  struct sigaction action {};
  action.sa_handler = onResize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &action, &held.previousResize);
  giveLastWordOnEndingSignals(restoreTerminal);
}

void removeHandlers() {
  ::sigaction(SIGWINCH, &held.previousResize, nullptr);
  endLastWord();
}

// The terminal on standard output opened once more, without blocking, for
// writes that must not hang; -1 when it cannot be.
int openTerminalAgain() {
  char name[256];
  if (::ttyname_r(STDOUT_FILENO, name, sizeof name) != 0) return -1;
  const int fd = ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  struct stat opened {};
  struct stat standard {};
  if (fd >= 0 && ::fstat(fd, &opened) == 0 && ::fstat(STDOUT_FILENO, &standard) == 0 &&
      opened.st_rdev == standard.st_rdev)
    return fd;
  if (fd >= 0) ::close(fd);
  return -1;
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
  held.ending = false;
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &jobs.raw);
  if (!alternate) return;
  held.onAlternate = true;
  writeAll(enterSequence);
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
  auto stops = std::make_unique<StopRequests>();
  installHandlers();
  if (held.out < 0) held.out = openTerminalAgain();
  held.ending = false;
  held.stuck = false;
  held.cut = 0;
  held.leavePrefixSize = 0;
  held.active = true;
  if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) {
    error = std::string("cannot put the terminal in raw mode: ") + std::strerror(errno);
    held.active = false;
    removeHandlers();
    return nullptr;
  }
  held.onAlternate = true;
  writeAll(enterSequence);
  installJobControl(raw);
  return std::unique_ptr<TerminalSession>(new TerminalSession(std::move(stops)));
}

TerminalSession::~TerminalSession() {
  dropKept();
  restoreTerminal();
  removeJobControl();
  removeHandlers();
}

void TerminalSession::write(std::string_view bytes) { writeAll(bytes); }

void TerminalSession::send(std::string_view bytes) {
  if (held.out < 0) {
    writeAll(bytes);
    return;
  }
  pending_ += bytes;
  writeKept();
}

void TerminalSession::writeKept() {
  size_t written = 0;
  while (written < pending_.size() && !held.stuck) {
    const ssize_t n = ::write(held.out, pending_.data() + written, pending_.size() - written);
    if (n > 0) {
      written += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // EAGAIN: the rest waits for room; anything else: the terminal is gone.
      if (n == 0 || errno != EAGAIN) written = pending_.size();
      break;
    }
  }
  pending_.erase(0, written);
  held.cut = pending_.empty() ? 0 : 1;
}

void TerminalSession::dropKept() { pending_.clear(); }

void TerminalSession::setLeavePrefix(std::string_view bytes) {
  const size_t size = std::min(bytes.size(), sizeof held.leavePrefix);
  held.leavePrefixSize = 0;
  std::memcpy(held.leavePrefix, bytes.data(), size);
  held.leavePrefixSize = size;
}

TerminalSession::Size TerminalSession::size() const {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
    return {0, 0};
  return {size.ws_col, size.ws_row};
}

TerminalSession::Size TerminalSession::pixels() const {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {0, 0};
  return {size.ws_xpixel, size.ws_ypixel};
}

TerminalSession::Wake TerminalSession::wait(int milliseconds, std::string& input) {
  const int64_t deadline = monotonicMilliseconds() + milliseconds;
  pollfd fds[4] = {{STDIN_FILENO, POLLIN, 0},
                   {held.wakePipe[0], POLLIN, 0},
                   {stopRequestFd(), POLLIN, 0},
                   {held.out, POLLOUT, 0}};
  int ready = 0;
  for (;;) {
    if (resized || stopRequested()) milliseconds = 0;
    const nfds_t watched = pending_.empty() || held.out < 0 ? 3 : 4;
    fds[3].revents = 0;
    ready = ::poll(fds, watched, milliseconds);
    if (ready <= 0 || fds[3].revents == 0) break;
    // Room for what is kept: written, and the wait goes on unless
    // something else came too.
    writeKept();
    if (ready > 1) break;
    milliseconds = static_cast<int>(std::max<int64_t>(0, deadline - monotonicMilliseconds()));
    if (milliseconds == 0) {
      ready = 0;
      break;
    }
  }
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
  if (resized || stopRequested()) return Wake::Signal;
  return ready == 0 ? Wake::TimedOut : Wake::Signal;
}

bool TerminalSession::takeResize() {
  if (!resized) return false;
  resized = 0;
  return true;
}

bool TerminalSession::stopRequested() const { return StopRequests::requested(); }

void TerminalSession::leaveScreen() {
  dropKept();
  if (!held.onAlternate) return;
  held.onAlternate = false;
  cancelCut();
  leave();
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
  dropKept();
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
