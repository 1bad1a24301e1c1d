#include <windows.h>

#include <atomic>

#include "hosts/system/stop_requests.h"

namespace dc {

namespace {

std::atomic<bool> stopRequested{false};

// On the console's own thread: the run ends at its next clock reading, as
// with the quit key.
BOOL WINAPI noteStopRequest(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT: stopRequested = true; return TRUE;
    default: return FALSE;
  }
}

}  // namespace

struct StopRequests::Previous {};

StopRequests::StopRequests() {
  stopRequested = false;
  ::SetConsoleCtrlHandler(noteStopRequest, TRUE);
}

StopRequests::~StopRequests() { ::SetConsoleCtrlHandler(noteStopRequest, FALSE); }

bool StopRequests::requested() { return stopRequested; }

}  // namespace dc
