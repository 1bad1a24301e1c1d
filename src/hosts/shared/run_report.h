#pragma once
#include <cstdint>

#include "hosts/shared/run_stats.h"
#include "hosts/shared/script.h"

namespace dc {

// What the host of a run tells at its end: the --stats record, and what came
// of the script it played.
class RunReport {
 public:
  virtual ~RunReport() = default;
  // `ticks`: the passes of the clock loop in the whole run.
  virtual RunStats stats(int64_t ticks) const = 0;
  virtual const ScriptOutcome& outcome() const = 0;
};

}  // namespace dc
