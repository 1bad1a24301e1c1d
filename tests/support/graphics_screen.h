#pragma once
#include <memory>
#include <set>
#include <utility>

#include "platform/screen.h"

namespace dc::test {

// A blank screen in the graphics mode, on the heap (it is 300 KB).
inline std::unique_ptr<Screen> graphicsScreen() {
  auto screen = std::make_unique<Screen>();
  screen->graphicsMode = true;
  return screen;
}

using Pixels = std::set<std::pair<int, int>>;

// The pixels that are not black.
inline Pixels litPixels(const Screen& screen) {
  Pixels lit;
  for (int y = 0; y < screenHeight; ++y)
    for (int x = 0; x < screenWidth; ++x)
      if (screen.pixel(x, y) != 0) lit.insert({x, y});
  return lit;
}

}  // namespace dc::test
