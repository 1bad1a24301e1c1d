#pragma once

namespace dc {

// a / b rounded towards minus infinity, where the built-in division rounds
// towards zero. For any integer type, the 128-bit one included.
template <typename Int>
constexpr Int floorDiv(Int a, Int b) {
  const Int quotient = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

}  // namespace dc
