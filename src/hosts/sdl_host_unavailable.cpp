#include "hosts/sdl_host.h"

// The WebAssembly build that node runs has no window and runs headless only:
// opening a window fails the way it does on a machine without a display.
// Nothing else of the window can be reached, as open() never makes one.
namespace dc {

struct SdlHost::Impl {};

std::unique_ptr<SdlHost> SdlHost::open(const SdlHostOptions&, std::string& error) {
  error = "cannot open a window: this build has none";
  return nullptr;
}

SdlHost::SdlHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlHost::~SdlHost() = default;
void SdlHost::start(const Screen&, KeyboardBuffer&) {}
LocalTime SdlHost::now(const Screen&, KeyboardBuffer&) { return {}; }
void SdlHost::idle(Screen&, KeyboardBuffer&) {}
void SdlHost::pollInput(KeyboardBuffer&) {}
bool SdlHost::endRequested() const { return true; }
void SdlHost::present(Screen&) {}
SdlHostTiming SdlHost::timing() const { return {}; }

}  // namespace dc
