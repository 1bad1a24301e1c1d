#include "hosts/shared/real_time_core.h"

#include <algorithm>

namespace dc {

RealTimeCore::RealTimeCore(RunOptions options, std::ostream& textOut, std::ostream& errorOut)
    : clock_(options.clockStart),
      script_(std::move(options.script), textOut, errorOut),
      launchedAt_(options.launchedAt) {
  script_.stopReadingWhen(std::move(options.stopRequested));
}

LocalTime RealTimeCore::now(const Screen& screen, KeyboardBuffer& keyboard) {
  const StepPosition position = clock_.position();
  reach(position, screen, keyboard);
  return position.reading;
}

void RealTimeCore::reach(const StepPosition& position, const Screen& screen,
                         KeyboardBuffer& keyboard) {
  if (position.id == lastStep_) return;
  if (lastStep_.step >= 0) {
    // A step the program never read: it was busy for a whole step.
    if (position.id.date.day == lastStep_.date.day && position.id.step > lastStep_.step + 1)
      stepsSkipped_ += position.id.step - lastStep_.step - 1;
    maxLatenessMicroseconds_ =
        std::max(maxLatenessMicroseconds_, position.sinceFirst - position.stepBegan);
  }
  ++stepsSeen_;
  runMicroseconds_ = position.sinceFirst;
  lastStep_ = position.id;
  // The events due at a newly reached step take effect before the program's
  // first reading at it.
  script_.reach(position.stepBegan, screen, keyboard);
  if (script_.endReached()) ending_ = true;
}

void RealTimeCore::noteFirstFrame() {
  if (firstFrameMicroseconds_ < 0) firstFrameMicroseconds_ = steadyMicroseconds() - launchedAt_;
}

void RealTimeCore::addStepsSeen(RunStats& stats) const { stats.add("steps_seen", stepsSeen_); }

void RealTimeCore::addTiming(RunStats& stats) const {
  stats.add("steps_skipped", stepsSkipped_);
  stats.add("max_step_lateness_ms", static_cast<double>(maxLatenessMicroseconds_) / 1000.0, 2);
  stats.add("run_seconds", static_cast<double>(runMicroseconds_) / 1e6, 2);
}

void RealTimeCore::addFirstFrame(RunStats& stats) const {
  stats.add("first_frame_ms", static_cast<double>(firstFrameMicroseconds_) / 1000.0, 1);
}

RunStats RealTimeCore::windowStats(int64_t ticks) const {
  RunStats stats;
  addFirstFrame(stats);
  stats.add("ticks", ticks);
  addStepsSeen(stats);
  addTiming(stats);
  return stats;
}

}  // namespace dc
