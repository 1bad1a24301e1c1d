#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "hosts/shared/real_clock.h"
#include "hosts/shared/script.h"
#include "platform/clock_steps.h"

namespace dc {

// What a run's host is opened with.
struct RunOptions {
  // The first clock reading (--clock); without it the system's local time.
  std::optional<LocalTime> clockStart;
  // Timed events in seconds after the first reading; in real time the run
  // goes on after the last one. Text dumps go to standard output.
  Script script;
  // When the process started (steady microseconds), for the first frame.
  int64_t launchedAt = steadyMicroseconds();
  // True once the system asked the run to stop (hosts/system/stop_requests.h):
  // a script being read gives up waiting then.
  std::function<bool()> stopRequested = [] { return false; };
};

}  // namespace dc
