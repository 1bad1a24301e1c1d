#include "hosts/windows/windows_keys.h"

#include <windows.h>

#include "platform/keyboard.h"

namespace dc {

namespace {

// Keys without a character, and what Ctrl makes of them where the PC gives
// the combination a code of its own.
struct ExtendedKey {
  unsigned virtualKey;
  char plain;
  char withCtrl;
};
constexpr ExtendedKey extendedKeys[] = {
    {VK_UP, scan::Up, scan::Up},           {VK_DOWN, scan::Down, scan::Down},
    {VK_LEFT, scan::Left, scan::CtrlLeft}, {VK_RIGHT, scan::Right, scan::CtrlRight},
    {VK_HOME, scan::Home, scan::CtrlHome}, {VK_END, scan::End, scan::CtrlEnd},
    {VK_INSERT, scan::Ins, scan::Ins},     {VK_DELETE, scan::Del, scan::Del},
    {VK_PRIOR, scan::PgUp, scan::PgUp},    {VK_NEXT, scan::PgDn, scan::PgDn},
    {VK_F1, scan::F1, scan::F1},           {VK_F2, scan::F1 + 1, scan::F1 + 1},
    {VK_F3, scan::F1 + 2, scan::F1 + 2},   {VK_F4, scan::F1 + 3, scan::F1 + 3},
    {VK_F5, scan::F1 + 4, scan::F1 + 4},   {VK_F6, scan::F1 + 5, scan::F1 + 5},
    {VK_F7, scan::F1 + 6, scan::F1 + 6},   {VK_F8, scan::F1 + 7, scan::F1 + 7},
    {VK_F9, scan::F1 + 8, scan::F1 + 8},   {VK_F10, scan::F10, scan::F10},
    {VK_F11, scan::F11, scan::F11},        {VK_F12, scan::F12, scan::F12},
};

}  // namespace

std::string extendedKeyText(unsigned virtualKey, bool ctrl) {
  for (const ExtendedKey& key : extendedKeys) {
    if (key.virtualKey == virtualKey) return extendedKey(ctrl ? key.withCtrl : key.plain);
  }
  return {};
}

std::string characterKeyText(unsigned character) {
  if (character >= 1 && character <= 27) return std::string(1, static_cast<char>(character));
  if (character >= 32 && character <= 126) return std::string(1, static_cast<char>(character));
  return {};
}

}  // namespace dc
