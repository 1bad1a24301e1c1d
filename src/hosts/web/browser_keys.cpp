#include "hosts/web/browser_keys.h"

#include "platform/keyboard.h"

namespace dc {

namespace {

// Keys without a character, by KeyboardEvent name, and what Ctrl makes of
// them where the PC gives the combination a code of its own.
struct NamedKey {
  std::string_view name;
  char plain;
  char withCtrl;
};
constexpr NamedKey extendedKeys[] = {
    {"ArrowUp", scan::Up, scan::Up},
    {"ArrowDown", scan::Down, scan::Down},
    {"ArrowLeft", scan::Left, scan::CtrlLeft},
    {"ArrowRight", scan::Right, scan::CtrlRight},
    {"Home", scan::Home, scan::CtrlHome},
    {"End", scan::End, scan::CtrlEnd},
    {"Insert", scan::Ins, scan::Ins},
    {"Delete", scan::Del, scan::Del},
    {"PageUp", scan::PgUp, scan::PgUp},
    {"PageDown", scan::PgDn, scan::PgDn},
    {"F1", scan::F1, scan::F1},
    {"F2", scan::F1 + 1, scan::F1 + 1},
    {"F3", scan::F1 + 2, scan::F1 + 2},
    {"F4", scan::F1 + 3, scan::F1 + 3},
    {"F6", scan::F1 + 5, scan::F1 + 5},
    {"F7", scan::F1 + 6, scan::F1 + 6},
    {"F8", scan::F1 + 7, scan::F1 + 7},
    {"F9", scan::F1 + 8, scan::F1 + 8},
    {"F10", scan::F10, scan::F10},
};
// F5, F11 and F12 stay the browser's: reload, full screen, its tools.

struct ControlKey {
  std::string_view name;
  char code;
};
constexpr ControlKey controlKeys[] = {
    {"Enter", '\r'}, {"Backspace", '\b'}, {"Tab", '\t'}, {"Escape", '\x1b'}};

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string pcKeyText(const BrowserKey& press) {
  // Ctrl with Alt is how AltGr arrives on some systems: its character is
  // the one the person typed.
  const bool ctrl = press.ctrl && !press.alt;
  for (const NamedKey& key : extendedKeys)
    if (key.name == press.key) return extendedKey(ctrl ? key.withCtrl : key.plain);
  for (const ControlKey& key : controlKeys)
    if (key.name == press.key) return std::string(1, key.code);
  if (ctrl) {
    // The letter of the layout, or of the key's place where the layout has
    // no Latin letters.
    char letter = 0;
    if (press.key.size() == 1 && isLetter(press.key[0]))
      letter = press.key[0];
    else if (press.code.size() == 4 && press.code.substr(0, 3) == "Key")
      letter = press.code[3];
    if (letter == 0) return {};
    return std::string(1, static_cast<char>((letter | 0x20) - 'a' + 1));
  }
  // Printable ASCII only: the font has nothing else.
  if (press.key.size() == 1 && press.key[0] >= ' ' && press.key[0] <= '~')
    return std::string(press.key);
  return {};
}

}  // namespace dc
