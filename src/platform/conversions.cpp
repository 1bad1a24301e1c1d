#include "platform/conversions.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/number_syntax.h"
#include "platform/run_time_error.h"

namespace dc {

float floorOf(float x) { return std::floor(x); }
double floorOf(double x) { return std::floor(x); }

// The fraction is exact from 1 on, where x and its floor share the exponent
// range; below 1 an inexact one can only land on 0.5 from just above a tie
// whose even neighbour is the nearest anyway. copysign keeps the sign of a
// zero result, as the rounding instructions do.
double roundHalfEven(double x) {
  const double below = std::floor(x);
  const double fraction = x - below;
  double r = below;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0)) r = below + 1;
  return std::copysign(r, x);
}

namespace {

double checkedRound(double x, double lowest, double highest) {
  if (!std::isfinite(x)) raiseError(err::Overflow);
  const double r = roundHalfEven(x);
  if (r < lowest || r > highest) raiseError(err::Overflow);
  return r;
}

size_t skipIgnorable(std::string_view s, size_t i) {
  while (i < s.size() && isIgnorable(s[i])) ++i;
  return i;
}

// &H, &O and & followed by octal digits. Up to &HFFFF the value is a 16-bit
// integer, so &H8000..&HFFFF are negative as everywhere else in the machine;
// larger values up to &HFFFFFFFF are 32-bit integers, negative from
// &H80000000; anything wider overflows. No blanks inside these forms.
void scanRadix(std::string_view s, size_t i, NumberScan& r) {
  int radix = 8;
  size_t j = i + 1;
  if (j < s.size() && (s[j] == 'H' || s[j] == 'h')) {
    radix = 16;
    ++j;
  } else if (j < s.size() && (s[j] == 'O' || s[j] == 'o')) {
    ++j;
  } else if (j >= s.size() || digitValue(s[j], 8) < 0) {
    return;  // a lone "&" is no number
  }
  r.radixInteger = true;
  uint64_t value = 0;
  while (j < s.size() && digitValue(s[j], radix) >= 0) {
    r.found = true;
    if (value <= radixFreeze)
      value = value * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digitValue(s[j], radix));
    ++j;
  }
  r.end = j;
  if (value <= 0xFFFFu) {
    r.value = value >= 0x8000u ? static_cast<double>(value) - 65536.0 : static_cast<double>(value);
  } else if (value <= 0xFFFFFFFFu) {
    r.value = value >= 0x80000000u ? static_cast<double>(value) - 4294967296.0
                                   : static_cast<double>(value);
  } else {
    r.overflow = true;
    r.value = static_cast<double>(value);
  }
}

void scanDecimal(std::string_view s, size_t i, NumberScan& r) {
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    r.end = ++i;
  }
  std::string digits;
  long long fractionDigits = 0;
  bool point = false;
  for (;;) {
    const size_t j = skipIgnorable(s, r.end);
    if (j < s.size() && isDigit(s[j])) {
      digits += s[j];
      if (point) ++fractionDigits;
    } else if (j < s.size() && s[j] == '.' && !point) {
      point = true;
    } else {
      break;
    }
    r.end = j + 1;
  }
  if (digits.empty()) return;
  r.found = true;

  long long exponent = 0;
  size_t j = skipIgnorable(s, r.end);
  if (j < s.size() && isExponentLetter(s[j])) {
    r.end = j + 1;
    bool negativeExponent = false;
    j = skipIgnorable(s, r.end);
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
      negativeExponent = s[j] == '-';
      r.end = j + 1;
    }
    for (j = skipIgnorable(s, r.end); j < s.size() && isDigit(s[j]); j = skipIgnorable(s, r.end)) {
      if (exponent < exponentCap) exponent = exponent * 10 + (s[j] - '0');
      r.end = j + 1;
    }
    if (negativeExponent) exponent = -exponent;
  }

  const size_t firstNonZero = digits.find_first_not_of('0');
  if (firstNonZero == std::string::npos) {
    r.value = 0;
    return;
  }
  // One exact conversion of all the digits, so "4.217332692117E12" and
  // "4217332692117" give the same double.
  const std::string normalised =
      digits.substr(firstNonZero) + 'e' + std::to_string(exponent - fractionDigits);
  errno = 0;
  const double magnitude = std::strtod(normalised.c_str(), nullptr);
  if (errno == ERANGE && std::isinf(magnitude)) r.overflow = true;
  r.value = negative ? -magnitude : magnitude;
}

}  // namespace

int16_t roundToInt16(double x) { return static_cast<int16_t>(checkedRound(x, -32768.0, 32767.0)); }

int32_t roundToInt32(double x) {
  return static_cast<int32_t>(checkedRound(x, -2147483648.0, 2147483647.0));
}

NumberScan scanNumber(std::string_view s) {
  NumberScan r;
  const size_t start = skipIgnorable(s, 0);
  r.end = start;
  if (start < s.size() && s[start] == '&') {
    scanRadix(s, start, r);
  } else {
    scanDecimal(s, start, r);
  }
  if (r.found) {
    const size_t j = skipIgnorable(s, r.end);
    if (j < s.size() && isTypeChar(s[j])) {
      r.typeChar = s[j];
      r.end = j + 1;
    }
  }
  return r;
}

double parseNumber(std::string_view s) { return scanNumber(s).value; }

std::string leftText(std::string_view s, size_t n) { return std::string(s.substr(0, n)); }

std::string rightText(std::string_view s, size_t n) {
  return std::string(n >= s.size() ? s : s.substr(s.size() - n));
}

std::string midText(std::string_view s, size_t start, size_t n) {
  // Position 0 does not exist; the machine refuses it as an illegal argument.
  if (start == 0) raiseError(err::IllegalFunctionCall);
  if (start > s.size()) return {};
  return std::string(s.substr(start - 1, n));
}

}  // namespace dc
