#pragma once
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

}  // namespace dc
