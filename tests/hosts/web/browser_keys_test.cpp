#include "hosts/web/browser_keys.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"

namespace dc {
namespace {

TEST(BrowserKeys, EachPressAsThePcGivesIt) {
  struct Case {
    BrowserKey press;
    std::string text;
  };
  const Case cases[] = {
      {{"h", "KeyH"}, "h"},
      {{"H", "KeyH"}, "H"},
      {{"z", "KeyY"}, "z"},  // a German layout: the character, not the place
      {{" ", "Space"}, " "},
      {{"@", "Digit0", true, true}, "@"},  // AltGr seen as Ctrl+Alt
      {{"@", "KeyQ", false, false}, "@"},  // AltGr with no flags
      {{"Enter", "NumpadEnter"}, "\r"},
      {{"Backspace", "Backspace"}, "\b"},
      {{"Escape", "Escape"}, "\x1b"},
      {{"Tab", "Tab"}, "\t"},
      {{"ArrowUp", "ArrowUp"}, extendedKey(scan::Up)},
      {{"ArrowLeft", "ArrowLeft", true}, extendedKey(scan::CtrlLeft)},
      {{"End", "End", true}, extendedKey(scan::CtrlEnd)},
      {{"Delete", "Delete"}, extendedKey(scan::Del)},
      {{"F1", "F1"}, extendedKey(scan::F1)},
      {{"F10", "F10"}, extendedKey(scan::F10)},
      {{"c", "KeyC", true}, "\x03"},
      {{"C", "KeyC", true}, "\x03"},
      {{"с", "KeyC", true}, "\x03"},  // Ctrl on a Russian layout: the key's place
      {{"5", "Digit5", true}, ""},
      {{"é", "Digit2"}, ""},  // not in the font
      {{"Dead", "BracketLeft"}, ""},
      {{"Shift", "ShiftLeft"}, ""},
      {{"F5", "F5"}, ""},  // left to the browser
      {{"F12", "F12"}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pcKeyText(c.press), c.text) << c.press.key << " " << c.press.code;
}

}  // namespace
}  // namespace dc
