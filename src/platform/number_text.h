#pragma once
#include <string>

#include "platform/number.h"

namespace dc {

// The decimal digits of a magnitude: value = 0.digits x 10^pointPosition,
// i.e. pointPosition digits stand before the decimal point (0 or negative for
// magnitudes below 1). No trailing zeros; "" for zero.
struct DecimalDigits {
  std::string digits;
  int pointPosition = 0;
};

// The exact magnitude of a finite value rounded to 16 significant digits.
DecimalDigits sixteenDigits(double magnitude);

// Keeps `keep` significant digits, half up on the next one; a carry out of
// all nines gives a 1 one place higher. Keeping 0 or fewer digits leaves only
// what the next digit rounds to (nothing for fewer than 0).
DecimalDigits roundHalfUp(const DecimalDigits& value, int keep);

// The one decimal text of a number: a sign position ("-" or a blank), then the
// digits in fixed or exponent form ("E" for a single, "D" for a double).
std::string numberToText(Number value);

// The form a number takes in a data file record: numberToText without the
// blank sign position.
std::string recordNumberText(Number value);

}  // namespace dc
