#pragma once
#include <cstdint>

namespace dc {

// The characters of the machine's number syntax, shared by the scanner of a
// whole text and the reader that bounds a streamed item, so both agree on
// every character.

// Blanks, tabs and line feeds are skipped in front of a number and ignored
// inside a decimal one, so "1 000" and a file's "1<LF>2<LF>3" read as digits.
constexpr bool isIgnorable(char c) { return c == ' ' || c == '\t' || c == '\n'; }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isTypeChar(char c) { return c == '!' || c == '#' || c == '%' || c == '&'; }
constexpr bool isExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// The value of a digit in the radix, -1 when it is none.
constexpr int digitValue(char c, int radix) {
  int v = -1;
  if (c >= '0' && c <= '9')
    v = c - '0';
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f')
    v = c - 'a' + 10;
  return v < radix ? v : -1;
}

// An exponent stops growing at this size, far beyond any double already, so
// nothing wraps however many digits it has.
inline constexpr int64_t exponentCap = 100000000;
// A radix integer past 32 bits overflows whatever follows; it stops growing there.
inline constexpr uint64_t radixFreeze = 0xFFFFFFFFu;

}  // namespace dc
