#include <signal.h>

#include <csignal>

#include "hosts/shared/stop_requests.h"

namespace dc {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void noteStopSignal(int signal) { stopSignal = signal; }

constexpr int caughtSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

struct StopRequests::Previous {
  struct sigaction actions[std::size(caughtSignals)]{};
};

StopRequests::StopRequests() : previous_(std::make_unique<Previous>()) {
  stopSignal = 0;
  for (size_t i = 0; i < std::size(caughtSignals); ++i) {
    ::sigaction(caughtSignals[i], nullptr, &previous_->actions[i]);
    if (previous_->actions[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(caughtSignals[i], &action, nullptr);
  }
}

StopRequests::~StopRequests() {
  for (size_t i = 0; i < std::size(caughtSignals); ++i)
    ::sigaction(caughtSignals[i], &previous_->actions[i], nullptr);
}

bool StopRequests::requested() { return stopSignal != 0; }

}  // namespace dc
