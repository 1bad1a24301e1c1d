#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace dc {

// The bell of the Windows window: the tone of bell_tone.h through the
// Windows wave output, on a thread of the bell's own, so that neither
// opening the device nor playing ever holds up the clock. The device is
// opened at a ring and closed once the tone has played; rings that come
// while it plays join it, as a PC speaker's would. Without a sound device
// the bell stays silent and says nothing.
class WindowsBell {
 public:
  WindowsBell() = default;
  // Cuts a tone still playing short.
  ~WindowsBell();
  WindowsBell(const WindowsBell&) = delete;
  WindowsBell& operator=(const WindowsBell&) = delete;

  // Asks for one tone; never waits for the device.
  void ring();

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  bool rung_ = false;  // asked for and not yet played, under mutex_
  bool stopping_ = false;
  std::thread thread_;  // started by the first ring
  bool threadFailed_ = false;
};

}  // namespace dc
