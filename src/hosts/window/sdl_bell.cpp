#include "hosts/window/sdl_bell.h"

#include <chrono>
#include <system_error>
#include <vector>

#include "hosts/shared/bell_tone.h"
#include "hosts/window/sdl_library.h"

namespace dc {

namespace {

// An open audio device and the bell's samples at its rate.
struct Device {
  SDL_AudioDeviceID id = 0;
  std::vector<int16_t> tone;
  Uint32 toneBytes() const { return static_cast<Uint32>(tone.size() * sizeof(int16_t)); }
};

Device openDevice(const SdlLibrary& sdl) {
  SDL_AudioSpec wanted{};
  wanted.freq = 44100;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  SDL_AudioSpec obtained{};
  Device device;
  // With no callback SDL plays what is queued; the format is ours, whatever
  // the device's (SDL converts), but the rate is the device's own.
  device.id = sdl.OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device.id != 0) device.tone = bellTone(obtained.freq);
  return device;
}

}  // namespace

SdlBell::~SdlBell() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void SdlBell::ring() {
  {
    std::lock_guard lock(mutex_);
    ++rings_;
    if (!thread_.joinable() && !threadFailed_) {
      try {
        thread_ = std::thread([this] { run(); });
      } catch (const std::system_error&) {
        threadFailed_ = true;
      }
    }
  }
  wake_.notify_one();
}

void SdlBell::run() {
  using namespace std::chrono_literals;
  bool audio = sdl_.InitSubSystem(SDL_INIT_AUDIO) == 0;
  Device device;
  std::unique_lock lock(mutex_);
  for (;;) {
    // Asleep without a device until a ring; with one, the device is looked
    // at twenty times a second until its tone has played.
    if (device.id == 0)
      wake_.wait(lock, [this] { return rings_ > 0 || stopping_; });
    else
      wake_.wait_for(lock, 50ms, [this] { return rings_ > 0 || stopping_; });
    const bool rung = rings_ > 0;
    rings_ = 0;
    const bool stopping = stopping_;
    lock.unlock();
    if (rung && audio && device.id == 0) {
      device = openDevice(sdl_);
      // No device now is none for the rest of the run: it is not tried
      // again at every ring.
      if (device.id == 0) {
        sdl_.QuitSubSystem(SDL_INIT_AUDIO);
        audio = false;
      }
    }
    if (device.id != 0) {
      // Rings that come faster than the tone plays join the one queued, as
      // a PC speaker's would.
      const Uint32 queued = sdl_.GetQueuedAudioSize(device.id);
      if (rung && !stopping && queued < device.toneBytes()) {
        sdl_.QueueAudio(device.id, device.tone.data(), device.toneBytes());
        sdl_.PauseAudioDevice(device.id, 0);
      } else if (queued == 0 || stopping) {
        // The last of the queue is still in the device's buffer: let it play.
        if (!stopping) std::this_thread::sleep_for(50ms);
        sdl_.CloseAudioDevice(device.id);
        device.id = 0;
      }
    }
    if (stopping) break;
    lock.lock();
  }
  if (audio) sdl_.QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace dc
