#pragma once
#include <cstdint>

namespace dc {

// The three numeric widths of the machine. Printing and conversion depend on
// the width a value was held in, not only on its value.
enum class NumberKind { Integer16, Single, Double };

struct Number {
  NumberKind kind;
  double value;  // exact: a single or a 16-bit integer widens without change

  constexpr Number(int16_t v) : kind(NumberKind::Integer16), value(v) {}
  constexpr Number(float v) : kind(NumberKind::Single), value(v) {}
  constexpr Number(double v) : kind(NumberKind::Double), value(v) {}
};

}  // namespace dc
