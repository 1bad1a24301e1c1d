#pragma once
#include <cstdint>

namespace dc {

// The 16 colours by their number in the palette. Current stands for the text
// colour in force where a drawing primitive takes a colour; any other number
// (made with a cast) is refused with error 5 where a colour is checked.
enum class Colour : int8_t {
  Current = -1,
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGrey,
  DarkGrey,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White,
};

}  // namespace dc
