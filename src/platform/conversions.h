#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace dc {

// Largest whole number not above x, in the width it was given.
float floorOf(float x);
double floorOf(double x);

// Nearest whole number, ties to the even neighbour, whatever the
// floating-point rounding mode is: the value std::nearbyint gives in the
// default mode, including the sign of a zero, and an infinity or a NaN as it is.
double roundHalfEven(double x);

// Nearest integer, ties to even. A value outside the type's range, an
// infinity or a NaN raises error 6 ("Overflow"), as the machine does.
int16_t roundToInt16(double x);
int32_t roundToInt32(double x);

// The result of scanning one number with the machine's number syntax.
struct NumberScan {
  double value = 0;           // 0 when no number was found
  size_t end = 0;             // index just past the number (and its type character)
  bool found = false;         // digits (or a radix prefix with digits) were seen
  char typeChar = 0;          // '!', '#', '%', '&' or 0
  bool overflow = false;      // beyond the double range (value is then +-infinity),
                              // or a radix integer wider than 32 bits
  bool radixInteger = false;  // written as &H, &O or & octal
};

// Scans from the start of s: leading blanks, tabs and line feeds skipped, an
// optional sign, digits with an optional point, an optional E/D exponent
// (blanks, tabs and line feeds inside this decimal form are ignored), or
// &H / &O / & radix integers, then at most one type character. With no
// number, end stops after the leading blanks and any lone sign or point.
NumberScan scanNumber(std::string_view s);
// The value of the leading number of s, 0 when there is none.
double parseNumber(std::string_view s);

std::string leftText(std::string_view s, size_t n);
std::string rightText(std::string_view s, size_t n);
std::string midText(std::string_view s, size_t start, size_t n);  // start from 1
inline bool textEquals(std::string_view a, std::string_view b) { return a == b; }

}  // namespace dc
