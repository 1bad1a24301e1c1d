#pragma once
#include <SDL.h>

#include <string_view>

#include "platform/keyboard.h"

namespace dc {

// What a key pressed in the window comes to.
enum class WindowKeyAction {
  None,              // nothing the program sees (its character may come as text)
  Pushed,            // a PC key went into the keyboard buffer
  ToggleFullScreen,  // Alt+Enter, F11: the window's own
  Screenshot,        // PrintScreen: the window's own
};

// SDL's key events as the PC's keys: a named key (or Ctrl with a letter)
// from its key press, a character from text input.
class WindowKeys {
 public:
  // A key pressed; a held key's repeats of the window's own keys do nothing.
  WindowKeyAction keyDown(const SDL_KeyboardEvent& event, KeyboardBuffer& keyboard);
  // Text typed: its printable characters; true when any went in.
  bool textInput(std::string_view text, KeyboardBuffer& keyboard);

 private:
  // A letter pressed with Ctrl went in as its control code; some input
  // methods still send the letter as text, which must not count as a key.
  SDL_Keycode swallowText_ = 0;
};

}  // namespace dc
