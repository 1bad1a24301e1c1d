#pragma once

#include <cstdint>

namespace dc {

// a / b rounded towards minus infinity, where the built-in division rounds
// towards zero. For any integer type.
template <typename Int>
constexpr Int floorDiv(Int a, Int b) {
  const Int quotient = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

// a * m / d rounded towards minus infinity, for m and d above 0 with m * d
// within 64 bits, without the product a * m that would not be: a is split
// into whole d's and a remainder below d. The same on every machine, 32-bit
// ARM included, which has no 128-bit integer.
constexpr int64_t mulDivFloor(int64_t a, int64_t m, int64_t d) {
  const int64_t wholes = floorDiv(a, d);
  return wholes * m + (a - wholes * d) * m / d;
}

}  // namespace dc
