#include "hosts/web/browser_keys.h"

#include "platform/pc_keys.h"

namespace dc {

namespace {

// KeyboardEvent's names of the keys without a character of their own, or
// with a control code for one, as the PC's named keys. F5, F11 and F12 stay
// the browser's: reload, full screen, its tools.
struct EventKeyName {
  std::string_view name;
  PcKey key;
};
constexpr EventKeyName eventKeys[] = {
    {"ArrowUp", PcKey::Up},
    {"ArrowDown", PcKey::Down},
    {"ArrowLeft", PcKey::Left},
    {"ArrowRight", PcKey::Right},
    {"Home", PcKey::Home},
    {"End", PcKey::End},
    {"Insert", PcKey::Ins},
    {"Delete", PcKey::Del},
    {"PageUp", PcKey::PgUp},
    {"PageDown", PcKey::PgDn},
    {"F1", PcKey::F1},
    {"F2", PcKey::F2},
    {"F3", PcKey::F3},
    {"F4", PcKey::F4},
    {"F6", PcKey::F6},
    {"F7", PcKey::F7},
    {"F8", PcKey::F8},
    {"F9", PcKey::F9},
    {"F10", PcKey::F10},
    {"Enter", PcKey::Enter},
    {"Backspace", PcKey::Backspace},
    {"Tab", PcKey::Tab},
    {"Escape", PcKey::Esc},
};

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string pcKeyText(const BrowserKey& press) {
  // Ctrl with Alt is how AltGr arrives on some systems: its character is
  // the one the person typed.
  const bool ctrl = press.ctrl && !press.alt;
  for (const EventKeyName& key : eventKeys)
    if (key.name == press.key) return pcKeyText(key.key, ctrl);
  if (ctrl) {
    // The letter of the layout, or of the key's place where the layout has
    // no Latin letters.
    char letter = 0;
    if (press.key.size() == 1 && isLetter(press.key[0]))
      letter = press.key[0];
    else if (press.code.size() == 4 && press.code.substr(0, 3) == "Key")
      letter = press.code[3];
    if (letter == 0) return {};
    return ctrlLetterText(letter);
  }
  // Printable ASCII only: the font has nothing else.
  if (press.key.size() == 1 && press.key[0] >= ' ' && press.key[0] <= '~')
    return std::string(press.key);
  return {};
}

}  // namespace dc
