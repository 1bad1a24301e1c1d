#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace dc {

// The PC's keys that have a name rather than a character of their own. Each
// host maps its own key names onto these; the key text is what the keyboard
// buffer holds for them, alone and with Ctrl.
enum class PcKey {
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  Ins,
  Del,
  PgUp,
  PgDn,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Enter,
  Backspace,
  Tab,
  Esc,
  Space,
};

// The key text of a named key; with Ctrl where the PC gives the pair a code
// of its own (Ctrl+Left, Ctrl+Home, ...), else the key's plain text.
std::string pcKeyText(PcKey key, bool ctrl = false);
// True where Ctrl gives the key a code of its own.
bool hasCtrlCode(PcKey key);
// Function key `n`, 1 to 12.
PcKey functionKey(int n);
// The key text of Ctrl with a letter (either case): its control code, 1 to 26.
std::string ctrlLetterText(char letter);
// The key of a short lower-case name: "up", "pgdn", "f5", "enter", "esc",
// "space", ...; nothing for another name.
std::optional<PcKey> pcKeyNamed(std::string_view name);

}  // namespace dc
