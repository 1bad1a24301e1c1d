#pragma once
#include <cstddef>
#include <string>

namespace dc {

// The system's side of reading a script: opening its file, and waiting for
// more of a pipe that another program writes as the clock runs.

// Opens the script at `path` for reading. Its descriptor, with `pipe` true
// for a pipe (read without blocking from here on); -1 with `why` set when it
// cannot be read or is no script ("is a directory, not a script").
int openScriptFile(const std::string& path, bool& pipe, std::string& why);

// Waits up to `milliseconds` for the pipe `fd` to have something to read:
// 1 when it has, 0 when the time is up, -1 with errno set on a failure
// (EINTR when a signal came).
int waitUntilReadable(int fd, int milliseconds);

// Reads up to `size` bytes of the script `fd` into `into`: how many, 0 at
// its end, -1 with errno set on a failure (EAGAIN for a pipe with nothing
// yet, EINTR when a signal came).
long readScriptFile(int fd, char* into, size_t size);
// Back to the start of the script file `fd`; false when it cannot go back.
bool rewindScriptFile(int fd);
void closeScriptFile(int fd);

}  // namespace dc
