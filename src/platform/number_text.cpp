/*
 * Turns a number into decimal text in two steps: sixteenDigits extracts a digit string and a point
 * position, and numberToText lays them out in fixed or exponent form. Singles are cut to 7 digits
 * by roundHalfUp, which works on the digit string alone. Zero has an empty digit string, so
 * numberToText settles zero and non-finite values before it reads a digit.
 */
#include "platform/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace dc {

namespace {

void dropTrailingZeros(std::string& digits) {
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

std::string exponentText(int exponent) {
  std::string text = exponent < 0 ? "-" : "+";
  const std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
  if (magnitude.size() < 2) text += '0';
  return text + magnitude;
}

std::string integerText(double value) {
  // Widening first lets -32768 change sign, which 16 bits could not hold.
  const long long whole = static_cast<long long>(value);
  const std::string magnitude = std::to_string(whole < 0 ? -whole : whole);
  return (whole < 0 ? "-" : " ") + magnitude;
}

}  // namespace

DecimalDigits sixteenDigits(double magnitude) {
  DecimalDigits result;
  magnitude = std::fabs(magnitude);
  if (magnitude == 0 || !std::isfinite(magnitude)) return result;
  // to_chars rounds the exact binary value correctly, subnormals and the
  // largest doubles included, as printf's "%.15e" does but without its cost:
  // "d.ddddddddddddddde+xx".
  char buffer[40];
#ifdef __cpp_lib_to_chars
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 15);
  const std::string_view text(buffer, static_cast<size_t>(written.ptr - buffer));
#else
  // Emscripten's library has no floating to_chars; its printf is exact too.
  const int length = std::snprintf(buffer, sizeof buffer, "%.15e", magnitude);
  const std::string_view text(buffer, static_cast<size_t>(length));
#endif
  const size_t e = text.find('e');
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') result.digits += text[i];
  // Scientific notation has one digit before the point and 0.digits has none, hence the 1 added:
  // 1.5e+02 gives digits 15 and position 3.
  result.pointPosition = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
  dropTrailingZeros(result.digits);
  return result;
}

DecimalDigits roundHalfUp(const DecimalDigits& value, int keep) {
  if (keep < 0 || value.digits.empty()) return {};
  if (static_cast<size_t>(keep) >= value.digits.size()) return value;
  DecimalDigits result{value.digits.substr(0, static_cast<size_t>(keep)), value.pointPosition};
  if (value.digits[static_cast<size_t>(keep)] >= '5') {
    int i = keep - 1;
    while (i >= 0 && result.digits[static_cast<size_t>(i)] == '9') {
      result.digits[static_cast<size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++result.digits[static_cast<size_t>(i)];
    } else {
      // Reached when the kept digits were all 9 or none was kept: 996 cut to two digits turns into
      // 00, then 100 with position 4, which is 1000.
      result.digits.insert(result.digits.begin(), '1');
      ++result.pointPosition;
    }
  }
  dropTrailingZeros(result.digits);
  // Clears the point position as well, so a value rounded away looks like any other zero.
  if (result.digits.empty()) return {};
  return result;
}

std::string numberToText(Number value) {
  const double v = value.value;
  if (value.kind == NumberKind::Integer16 && std::fabs(v) < 1e15 && v == std::trunc(v))
    return integerText(v);
  // Checked arithmetic never yields these; they still get a text of their own
  // so nothing downstream meets an empty digit string.
  if (std::isnan(v)) return " NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : " INF";
  if (v == 0) return " 0";

  const bool single = value.kind == NumberKind::Single;
  const int precision = single ? 7 : 16;
  DecimalDigits d = sixteenDigits(v);
  if (single) d = roundHalfUp(d, 7);

  const std::string& digits = d.digits;
  const int n = static_cast<int>(digits.size());
  // The power of ten that goes with the digits read as a whole number: 1500 has digits 15 and
  // position 4, so k is 2, while 1.5 has k = -1.
  const int k = d.pointPosition - n;
  std::string text = v < 0 ? "-" : " ";
  // The test on pointPosition limits the digits before the point. As singles, 1000000 has position
  // 7 and stays fixed, but 10000000 has position 8 and becomes 1E+07.
  if (k >= -precision && k <= precision && d.pointPosition <= precision) {
    if (d.pointPosition > 0) {
      if (k >= 0) {
        text += digits + std::string(static_cast<size_t>(k), '0');
      } else {
        text += digits.substr(0, static_cast<size_t>(d.pointPosition)) + '.' +
                digits.substr(static_cast<size_t>(d.pointPosition));
      }
    } else {
      // The zeros between the point and the first digit are not stored: 0.05 has digits 5 and
      // position -1, giving .05.
      text += '.' + std::string(static_cast<size_t>(-d.pointPosition), '0') + digits;
    }
  } else {
    text += digits[0];
    if (n > 1) text += '.' + digits.substr(1);
    text += single ? 'E' : 'D';
    text += exponentText(d.pointPosition - 1);
  }
  return text;
}

std::string recordNumberText(Number value) {
  std::string text = numberToText(value);
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  return text;
}

}  // namespace dc
