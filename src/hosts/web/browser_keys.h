#pragma once
#include <string>
#include <string_view>

namespace dc {

// A key press in a web page, as a KeyboardEvent gives it.
struct BrowserKey {
  std::string_view key;   // the character typed (layout and AltGr applied) or the key's name
  std::string_view code;  // the physical key: "KeyA", "Enter", ...
  bool ctrl = false;
  bool alt = false;
};

// The key text the PC gives for the press: a character, a control code, or
// code 0 and a scan code; "" when the key means nothing to the program (a
// modifier, a dead key, a character the font does not have).
std::string pcKeyText(const BrowserKey& press);

}  // namespace dc
