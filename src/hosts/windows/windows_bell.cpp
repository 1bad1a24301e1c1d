#include "hosts/windows/windows_bell.h"

// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

#include <chrono>
#include <system_error>
#include <vector>

#include "hosts/shared/bell_tone.h"

namespace dc {

namespace {

constexpr DWORD sampleRate = 44100;

// Plays the tone once, to its end or until `stopping` says so. False when
// there is no device to play it on.
template <typename Stopping>
bool play(std::vector<int16_t>& tone, Stopping&& stopping) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = sampleRate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = sampleRate * 2;
  HWAVEOUT device = nullptr;
  if (::waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
    return false;
  WAVEHDR header{};
  header.lpData = reinterpret_cast<LPSTR>(tone.data());
  header.dwBufferLength = static_cast<DWORD>(tone.size() * sizeof(int16_t));
  if (::waveOutPrepareHeader(device, &header, sizeof header) == MMSYSERR_NOERROR) {
    if (::waveOutWrite(device, &header, sizeof header) == MMSYSERR_NOERROR) {
      while (!(header.dwFlags & WHDR_DONE) && !stopping()) ::Sleep(10);
    }
    ::waveOutReset(device);
    ::waveOutUnprepareHeader(device, &header, sizeof header);
  }
  ::waveOutClose(device);
  return true;
}

}  // namespace

WindowsBell::~WindowsBell() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void WindowsBell::ring() {
  {
    std::lock_guard lock(mutex_);
    rung_ = true;
    if (!thread_.joinable() && !threadFailed_) {
      try {
        thread_ = std::thread([this] { run(); });
      } catch (const std::system_error&) {
        threadFailed_ = true;  // the bell stays silent
      }
    }
  }
  wake_.notify_one();
}

void WindowsBell::run() {
  std::vector<int16_t> tone = bellTone(static_cast<int>(sampleRate));
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return rung_ || stopping_; });
    if (stopping_) return;
    rung_ = false;
    lock.unlock();
    play(tone, [this] {
      std::lock_guard stopLock(mutex_);
      return stopping_;
    });
    lock.lock();
    // Rings that came while the tone played joined it.
    rung_ = false;
  }
}

}  // namespace dc
