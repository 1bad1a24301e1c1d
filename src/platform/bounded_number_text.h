#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace dc {

// Reads the characters of one item as they stream from a file and keeps only
// what the number syntax of scanNumber can use: blanks it skips are dropped,
// the mantissa keeps at most maxDigits significant digits (later ones only
// move the point or decide a rounding), nothing after the number is kept.
// text() then scans to the same value, type character and overflow as the
// whole item, so an item of any length costs a bounded amount of memory.
class BoundedNumberText {
 public:
  // Enough significant digits that the dropped ones, folded into one sticky
  // digit, can never change how the decimal value rounds to a double.
  static constexpr size_t maxDigits = 800;

  void add(char c);
  // True once no further character can change the number.
  bool ended() const { return state_ == State::Ended; }
  // A short text with the same scan result as all the characters added.
  std::string text() const;

 private:
  enum class State {
    Leading,
    Mantissa,
    ExponentStart,
    Exponent,
    RadixPrefix,
    RadixDigits,
    AfterRadix,
    Ended
  };

  void addMantissaDigit(char c);
  void addExponentDigit(char c);
  void addRadixDigit(int value);

  State state_ = State::Leading;
  // Decimal form: value = significant x 10^(exponent + scale).
  bool negative_ = false;
  bool point_ = false;
  bool digitsSeen_ = false;
  std::string significant_;
  bool sticky_ = false;  // a non-zero digit was dropped after maxDigits
  int64_t scale_ = 0;    // dropped integer digits minus fraction digits
  int64_t exponent_ = 0;
  bool negativeExponent_ = false;
  // Radix form (&H, &O, & octal).
  bool radix_ = false;
  int radixBase_ = 8;
  bool radixDigitsSeen_ = false;
  uint64_t radixValue_ = 0;
  char typeChar_ = 0;
};

}  // namespace dc
