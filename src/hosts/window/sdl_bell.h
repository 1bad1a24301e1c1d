#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace dc {

struct SdlLibrary;

// The bell of a window: the tone of bell_tone.h through SDL audio. The audio
// device is opened on a thread of the bell's own at the first ring and
// closed again once the tone has played, so neither opening it (a sound
// server may take its time to answer) nor playing ever holds up the clock,
// and a bell that is not ringing costs nothing. Without an audio device the
// bell stays silent and says nothing, and the device is not tried again.
class SdlBell {
 public:
  explicit SdlBell(const SdlLibrary& sdl) : sdl_(sdl) {}
  // Cuts a tone still playing short and shuts the audio down; SDL itself
  // must still be up.
  ~SdlBell();
  SdlBell(const SdlBell&) = delete;
  SdlBell& operator=(const SdlBell&) = delete;

  // Asks for one tone; never waits for the device. Should no thread be had,
  // the bell stays silent.
  void ring();

 private:
  void run();

  const SdlLibrary& sdl_;
  std::mutex mutex_;
  std::condition_variable wake_;
  int64_t rings_ = 0;  // asked for and not yet played, under mutex_
  bool stopping_ = false;
  std::thread thread_;  // started by the first ring
  bool threadFailed_ = false;
};

}  // namespace dc
