#include "hosts/window/window_keys.h"

#include <cctype>
#include <string>

#include "platform/pc_keys.h"

namespace dc {

namespace {

// SDL's keys that have no character of their own, or one that text input
// never delivers (a control code), as the PC's named keys.
struct SdlKeyName {
  SDL_Keycode sym;
  PcKey key;
};
constexpr SdlKeyName sdlKeys[] = {
    {SDLK_UP, PcKey::Up},
    {SDLK_DOWN, PcKey::Down},
    {SDLK_LEFT, PcKey::Left},
    {SDLK_RIGHT, PcKey::Right},
    {SDLK_HOME, PcKey::Home},
    {SDLK_END, PcKey::End},
    {SDLK_INSERT, PcKey::Ins},
    {SDLK_DELETE, PcKey::Del},
    {SDLK_PAGEUP, PcKey::PgUp},
    {SDLK_PAGEDOWN, PcKey::PgDn},
    {SDLK_F1, PcKey::F1},
    {SDLK_F2, PcKey::F2},
    {SDLK_F3, PcKey::F3},
    {SDLK_F4, PcKey::F4},
    {SDLK_F5, PcKey::F5},
    {SDLK_F6, PcKey::F6},
    {SDLK_F7, PcKey::F7},
    {SDLK_F8, PcKey::F8},
    {SDLK_F9, PcKey::F9},
    {SDLK_F10, PcKey::F10},
    {SDLK_F11, PcKey::F11},
    {SDLK_F12, PcKey::F12},
    {SDLK_RETURN, PcKey::Enter},
    {SDLK_KP_ENTER, PcKey::Enter},
    {SDLK_BACKSPACE, PcKey::Backspace},
    {SDLK_TAB, PcKey::Tab},
    {SDLK_ESCAPE, PcKey::Esc},
};

// The key text of a key press, or "" when the key's character arrives as
// text input instead (or the key means nothing to the program).
std::string keyText(SDL_Keycode sym, bool ctrl) {
  for (const SdlKeyName& key : sdlKeys)
    if (key.sym == sym) return pcKeyText(key.key, ctrl);
  if (ctrl && sym >= SDLK_a && sym <= SDLK_z) return ctrlLetterText(static_cast<char>(sym));
  return {};
}

}  // namespace

WindowKeyAction WindowKeys::keyDown(const SDL_KeyboardEvent& event, KeyboardBuffer& keyboard) {
  const SDL_Keycode sym = event.keysym.sym;
  const bool alt = (event.keysym.mod & KMOD_ALT) != 0;
  // Ctrl with Alt is AltGr on many layouts: its character comes as text.
  const bool ctrl = (event.keysym.mod & KMOD_CTRL) != 0 && !alt;
  if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)))
    return event.repeat == 0 ? WindowKeyAction::ToggleFullScreen : WindowKeyAction::None;
  if (sym == SDLK_PRINTSCREEN)
    return event.repeat == 0 ? WindowKeyAction::Screenshot : WindowKeyAction::None;
  swallowText_ = 0;
  const std::string text = keyText(sym, ctrl);
  if (text.empty()) return WindowKeyAction::None;
  if (ctrl && sym >= SDLK_a && sym <= SDLK_z) swallowText_ = sym;
  keyboard.push(text);
  return WindowKeyAction::Pushed;
}

bool WindowKeys::textInput(std::string_view text, KeyboardBuffer& keyboard) {
  if (swallowText_ != 0 && text.size() == 1 &&
      std::tolower(static_cast<unsigned char>(text[0])) == swallowText_) {
    swallowText_ = 0;
    return false;
  }
  bool pushed = false;
  for (const char& c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code > 126) continue;  // the font has printable ASCII only
    keyboard.push(std::string_view(&c, 1));
    pushed = true;
  }
  return pushed;
}

}  // namespace dc
