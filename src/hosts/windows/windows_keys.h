#pragma once
#include <string>

namespace dc {

// The key text of a key pressed without a character of its own (the cursor
// and editing keys, F1 to F12), by its Windows virtual-key code, with Ctrl
// held or not; "" for every other key, whose character comes in WM_CHAR.
std::string extendedKeyText(unsigned virtualKey, bool ctrl);

// The key text of a character from WM_CHAR: printable ASCII as typed, on any
// layout and with AltGr, and the control codes a PC gives (Enter, Backspace,
// Tab, Esc, Ctrl with a letter); "" for what the program's font cannot show.
std::string characterKeyText(unsigned character);

}  // namespace dc
