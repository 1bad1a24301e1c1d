#include "hosts/terminal_host.h"

// The WebAssembly build that node runs is headless only: there is never a
// terminal to run in, and nothing else of the host can be reached, as
// open() never makes one.
namespace dc {

struct TerminalHost::Impl {};

std::unique_ptr<TerminalHost> TerminalHost::open(TerminalHostOptions, std::string& error) {
  error = "this build has no terminal";
  return nullptr;
}
bool TerminalHost::available() { return false; }

TerminalHost::TerminalHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TerminalHost::~TerminalHost() = default;
void TerminalHost::start(const Screen&, KeyboardBuffer&) {}
LocalTime TerminalHost::now(const Screen&, KeyboardBuffer&) { return {}; }
void TerminalHost::idle(Screen&, KeyboardBuffer&) {}
void TerminalHost::pollInput(KeyboardBuffer&) {}
bool TerminalHost::endRequested() const { return true; }
void TerminalHost::present(Screen&) {}
void TerminalHost::write(std::string_view) {}
void TerminalHost::bell() {}
TerminalHostFigures TerminalHost::figures() const { return {}; }

}  // namespace dc
