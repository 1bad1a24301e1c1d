#pragma once
#include <string>

namespace dc {

// The key text of a key pressed, by its Windows virtual-key code: the PC's
// named keys (the cursor and editing keys, F1 to F12, Enter, Backspace, Tab,
// Esc), alone or with Ctrl, and Ctrl with a letter; "" for every other key,
// whose character comes in WM_CHAR.
std::string keyDownText(unsigned virtualKey, bool ctrl);

// The key text of a character from WM_CHAR: printable ASCII as typed, on any
// layout and with AltGr; "" for the control codes, which come as key presses
// above, and for what the program's font cannot show.
std::string characterText(unsigned character);

}  // namespace dc
