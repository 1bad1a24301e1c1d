#pragma once
#include <memory>

namespace dc {

// The system's requests that the run stop, caught for as long as one of
// these lives, and the handling they had given back when it goes. On POSIX:
// SIGINT, SIGTERM and SIGHUP (the terminal or SSH session has gone); a signal
// ignored when we started (a background job's SIGINT, nohup's SIGHUP) stays
// ignored, and calls are not restarted after one, so that it also ends a wait
// in one. On Windows: Ctrl+C, Ctrl+Break and the console window closed.
class StopRequests {
 public:
  StopRequests();
  ~StopRequests();
  StopRequests(const StopRequests&) = delete;
  StopRequests& operator=(const StopRequests&) = delete;

  // True once a request came since the newest of these began.
  static bool requested();

 private:
  struct Previous;  // the system's own handling, given back at the end
  std::unique_ptr<Previous> previous_;
};

}  // namespace dc
