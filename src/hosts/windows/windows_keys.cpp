#include "hosts/windows/windows_keys.h"

#include <windows.h>

#include "platform/pc_keys.h"

namespace dc {

namespace {

// Windows' keys that have no character of their own, or a control code for
// one, as the PC's named keys.
struct WindowsKeyName {
  unsigned virtualKey;
  PcKey key;
};
constexpr WindowsKeyName windowsKeys[] = {
    {VK_UP, PcKey::Up},       {VK_DOWN, PcKey::Down},    {VK_LEFT, PcKey::Left},
    {VK_RIGHT, PcKey::Right}, {VK_HOME, PcKey::Home},    {VK_END, PcKey::End},
    {VK_INSERT, PcKey::Ins},  {VK_DELETE, PcKey::Del},   {VK_PRIOR, PcKey::PgUp},
    {VK_NEXT, PcKey::PgDn},   {VK_F1, PcKey::F1},        {VK_F2, PcKey::F2},
    {VK_F3, PcKey::F3},       {VK_F4, PcKey::F4},        {VK_F5, PcKey::F5},
    {VK_F6, PcKey::F6},       {VK_F7, PcKey::F7},        {VK_F8, PcKey::F8},
    {VK_F9, PcKey::F9},       {VK_F10, PcKey::F10},      {VK_F11, PcKey::F11},
    {VK_F12, PcKey::F12},     {VK_RETURN, PcKey::Enter}, {VK_BACK, PcKey::Backspace},
    {VK_TAB, PcKey::Tab},     {VK_ESCAPE, PcKey::Esc},
};

}  // namespace

std::string keyDownText(unsigned virtualKey, bool ctrl) {
  for (const WindowsKeyName& key : windowsKeys)
    if (key.virtualKey == virtualKey) return pcKeyText(key.key, ctrl);
  if (ctrl && virtualKey >= 'A' && virtualKey <= 'Z')
    return ctrlLetterText(static_cast<char>(virtualKey));
  return {};
}

std::string characterText(unsigned character) {
  if (character < 32 || character > 126) return {};
  return std::string(1, static_cast<char>(character));
}

}  // namespace dc
