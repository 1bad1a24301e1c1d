#pragma once

namespace dc {

// What the POSIX hosts need of the signals besides the stop requests
// (hosts/system/stop_requests.h).

// Readable from the first stop signal on, for a poll() that must end on one
// even when it came just before the poll began; -1 if there is none.
int stopRequestFd();

// Until endLastWord(), `lastWord` runs before any signal whose default ends
// the process (the stop signals aside: a StopRequests handles them), and the
// signal then ends the process as it would have without us. `lastWord` may
// make only async-signal-safe calls. A signal ignored when this is called
// stays ignored.
void giveLastWordOnEndingSignals(void (*lastWord)());
void endLastWord();

}  // namespace dc
