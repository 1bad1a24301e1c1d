#include "hosts/system/posix/posix_stop_requests.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>

#include "hosts/system/stop_requests.h"

namespace dc {

namespace {

constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};
// The signals whose default ends the process, besides the stop signals; the
// real-time ones are added where they are installed (SIGRTMIN is not a
// constant).
constexpr int endingSignals[] = {
    SIGSEGV,   SIGBUS,  SIGFPE,    SIGILL,  SIGABRT, SIGQUIT, SIGSYS,  SIGTRAP, SIGUSR1,
    SIGUSR2,   SIGALRM, SIGVTALRM, SIGPROF, SIGPIPE, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

volatile std::sig_atomic_t stopSignal = 0;
int wakePipe[2] = {-1, -1};
void (*lastWordRoutine)() = nullptr;
struct sigaction beforeLastWord[NSIG] {};
bool lastWordInstalled[NSIG]{};

void noteStopSignal(int signal) {
  stopSignal = signal;
  const int saved = errno;
  if (wakePipe[1] >= 0) (void)!::write(wakePipe[1], "", 1);
  errno = saved;
}

// The handler resets itself (SA_RESETHAND), so raising the signal again
// ends the process as it would have ended without us.
void sayLastWord(int signal) {
  if (lastWordRoutine != nullptr) lastWordRoutine();
  ::raise(signal);
}

// Installs `handler` for `signal` unless it was ignored; `previous` gets the
// handling it had. False when it was ignored and stays so.
bool catchUnlessIgnored(int signal, void (*handler)(int), int flags, struct sigaction& previous) {
  ::sigaction(signal, nullptr, &previous);
  if (previous.sa_handler == SIG_IGN) return false;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  ::sigaction(signal, &action, nullptr);
  return true;
}

}  // namespace

struct StopRequests::Previous {
  struct sigaction actions[std::size(stopSignals)]{};
};

StopRequests::StopRequests() : previous_(std::make_unique<Previous>()) {
  if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = -1;
  char drain[64];
  while (wakePipe[0] >= 0 && ::read(wakePipe[0], drain, sizeof drain) > 0) {}
  stopSignal = 0;
  // Without SA_RESTART: a stop also ends the wait of a call in progress.
  for (size_t i = 0; i < std::size(stopSignals); ++i)
    catchUnlessIgnored(stopSignals[i], noteStopSignal, 0, previous_->actions[i]);
}

StopRequests::~StopRequests() {
  for (size_t i = 0; i < std::size(stopSignals); ++i)
    ::sigaction(stopSignals[i], &previous_->actions[i], nullptr);
}

bool StopRequests::requested() { return stopSignal != 0; }

int stopRequestFd() { return wakePipe[0]; }

void giveLastWordOnEndingSignals(void (*lastWord)()) {
  lastWordRoutine = lastWord;
  auto install = [](int signal) {
    if (!lastWordInstalled[signal])
      lastWordInstalled[signal] = catchUnlessIgnored(signal, sayLastWord, SA_RESETHAND | SA_NODEFER,
                                                     beforeLastWord[signal]);
  };
  for (int signal : endingSignals) install(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) install(signal);
}

void endLastWord() {
  for (int signal = 1; signal < NSIG; ++signal) {
    if (!lastWordInstalled[signal]) continue;
    ::sigaction(signal, &beforeLastWord[signal], nullptr);
    lastWordInstalled[signal] = false;
  }
  lastWordRoutine = nullptr;
}

}  // namespace dc
