#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace dc {

// Turns the bytes a terminal sends for key presses into key texts as the
// keyboard buffer holds them: one character, or code 0 and the PC scan code.
// Knows the sequences of xterm and the terminals that follow it, and those of
// rxvt, screen, tmux and the Linux console. Sequences it does not know are
// dropped whole, as are characters the font does not hold.
class TerminalKeyDecoder {
 public:
  // Decodes the bytes, appending each finished key to `keys`. A sequence cut
  // off at the end waits for the next bytes.
  void feed(std::string_view bytes, std::vector<std::string>& keys);
  // True while the bytes so far may begin a longer sequence: an Esc on its
  // own is told from one only by the time that passes.
  bool waiting() const { return !pending_.empty(); }
  // No more bytes came in time: what waits is an Esc and whatever followed.
  void timeOut(std::vector<std::string>& keys);

 private:
  // Decodes what waits as far as it can; false when it needs more bytes.
  bool decodeOne(std::vector<std::string>& keys, bool final);
  std::string pending_;
};

}  // namespace dc
