/*
 * Translates named PC keys into the text the keyboard buffer holds for them, using one constant
 * table. Lookups by key index the table directly with the enum's value, which a compile-time check
 * makes possible, while lookups by name scan its rows. A row whose two codes are equal marks a key
 * that Ctrl does not change.
 */
#include "platform/pc_keys.h"

#include <iterator>

#include "platform/keyboard.h"

namespace dc {

namespace {

// Each named key: its short name, and its code alone and with Ctrl. A key
// without a character reads as code 0 and a scan code.
struct PcKeyCodes {
  PcKey key;
  std::string_view name;
  bool extended;  // code 0 and a scan code, else a character
  char plain;
  char withCtrl;
};
constexpr PcKeyCodes pcKeys[] = {
    {PcKey::Up, "up", true, scan::Up, scan::Up},
    {PcKey::Down, "down", true, scan::Down, scan::Down},
    {PcKey::Left, "left", true, scan::Left, scan::CtrlLeft},
    {PcKey::Right, "right", true, scan::Right, scan::CtrlRight},
    {PcKey::Home, "home", true, scan::Home, scan::CtrlHome},
    {PcKey::End, "end", true, scan::End, scan::CtrlEnd},
    {PcKey::Ins, "ins", true, scan::Ins, scan::Ins},
    {PcKey::Del, "del", true, scan::Del, scan::Del},
    {PcKey::PgUp, "pgup", true, scan::PgUp, scan::PgUp},
    {PcKey::PgDn, "pgdn", true, scan::PgDn, scan::PgDn},
    {PcKey::F1, "f1", true, scan::F1, scan::F1},
    {PcKey::F2, "f2", true, scan::F1 + 1, scan::F1 + 1},
    {PcKey::F3, "f3", true, scan::F1 + 2, scan::F1 + 2},
    {PcKey::F4, "f4", true, scan::F1 + 3, scan::F1 + 3},
    {PcKey::F5, "f5", true, scan::F1 + 4, scan::F1 + 4},
    {PcKey::F6, "f6", true, scan::F1 + 5, scan::F1 + 5},
    {PcKey::F7, "f7", true, scan::F1 + 6, scan::F1 + 6},
    {PcKey::F8, "f8", true, scan::F1 + 7, scan::F1 + 7},
    {PcKey::F9, "f9", true, scan::F1 + 8, scan::F1 + 8},
    {PcKey::F10, "f10", true, scan::F10, scan::F10},
    {PcKey::F11, "f11", true, scan::F11, scan::F11},
    {PcKey::F12, "f12", true, scan::F12, scan::F12},
    {PcKey::Enter, "enter", false, '\r', '\r'},
    {PcKey::Backspace, "backspace", false, '\b', '\b'},
    {PcKey::Tab, "tab", false, '\t', '\t'},
    {PcKey::Esc, "esc", false, '\x1b', '\x1b'},
    {PcKey::Space, "space", false, ' ', ' '},
};

// The count is compared as well as the order, because the loop alone would pass a table that lacks
// its last rows. Space must stay the last enumerator, since the expected count is taken from it.
constexpr bool inKeyOrder() {
  for (size_t i = 0; i < std::size(pcKeys); ++i)
    if (static_cast<size_t>(pcKeys[i].key) != i) return false;
  return std::size(pcKeys) == static_cast<size_t>(PcKey::Space) + 1;
}
static_assert(inKeyOrder(), "one row a key, in the order of PcKey");

// The index is not range checked, so the key must be one of the enumerators.
const PcKeyCodes& codesOf(PcKey key) { return pcKeys[static_cast<size_t>(key)]; }

}  // namespace

std::string pcKeyText(PcKey key, bool ctrl) {
  const PcKeyCodes& codes = codesOf(key);
  const char code = ctrl ? codes.withCtrl : codes.plain;
  // The same char field is a scan code for an extended key and the character itself for the
  // others.
  return codes.extended ? extendedKey(code) : std::string(1, code);
}

bool hasCtrlCode(PcKey key) { return codesOf(key).withCtrl != codesOf(key).plain; }

// Relies on F1 to F12 being consecutive enumerators: 5 gives F1 + 4, which is F5. The number is
// not checked here.
PcKey functionKey(int n) { return static_cast<PcKey>(static_cast<int>(PcKey::F1) + n - 1); }

// Setting bit 0x20 folds upper case into lower: 'C' (0x43) becomes 0x63, and 0x63 - 0x61 + 1 is 3.
std::string ctrlLetterText(char letter) {
  return std::string(1, static_cast<char>((letter | 0x20) - 'a' + 1));
}

// The match is exact, so "Up" or an empty name finds nothing.
std::optional<PcKey> pcKeyNamed(std::string_view name) {
  for (const PcKeyCodes& codes : pcKeys)
    if (codes.name == name) return codes.key;
  return std::nullopt;
}

}  // namespace dc
