#include "platform/bounded_number_text.h"

#include "platform/number_syntax.h"

namespace dc {

void BoundedNumberText::addMantissaDigit(char c) {
  digitsSeen_ = true;
  if (point_) --scale_;
  if (significant_.empty() && c == '0') return;
  if (significant_.size() < maxDigits) {
    significant_ += c;
    return;
  }
  ++scale_;
  if (c != '0') sticky_ = true;
}

void BoundedNumberText::addExponentDigit(char c) {
  if (exponent_ < exponentCap) exponent_ = exponent_ * 10 + (c - '0');
}

void BoundedNumberText::addRadixDigit(int value) {
  radixDigitsSeen_ = true;
  // Past 32 bits the value overflows whatever follows; it stops growing there.
  if (radixValue_ <= radixFreeze)
    radixValue_ = radixValue_ * static_cast<uint64_t>(radixBase_) + static_cast<uint64_t>(value);
}

void BoundedNumberText::add(char c) {
  switch (state_) {
    case State::Leading:
      if (isIgnorable(c)) return;
      if (c == '&') {
        state_ = State::RadixPrefix;
      } else if (c == '+' || c == '-') {
        negative_ = c == '-';
        state_ = State::Mantissa;
      } else if (isDigit(c) || c == '.') {
        state_ = State::Mantissa;
        add(c);
      } else {
        state_ = State::Ended;
      }
      return;
    case State::Mantissa:
      if (isIgnorable(c)) return;
      if (isDigit(c)) {
        addMantissaDigit(c);
      } else if (c == '.' && !point_) {
        point_ = true;
      } else if (digitsSeen_ && isExponentLetter(c)) {
        state_ = State::ExponentStart;
      } else {
        if (digitsSeen_ && isTypeChar(c)) typeChar_ = c;
        state_ = State::Ended;
      }
      return;
    case State::ExponentStart:
      if (isIgnorable(c)) return;
      if (c == '+' || c == '-') {
        negativeExponent_ = c == '-';
        state_ = State::Exponent;
      } else if (isDigit(c)) {
        state_ = State::Exponent;
        addExponentDigit(c);
      } else {
        if (isTypeChar(c)) typeChar_ = c;
        state_ = State::Ended;
      }
      return;
    case State::Exponent:
      if (isIgnorable(c)) return;
      if (isDigit(c)) {
        addExponentDigit(c);
      } else {
        if (isTypeChar(c)) typeChar_ = c;
        state_ = State::Ended;
      }
      return;
    case State::RadixPrefix:
      radix_ = true;
      if (c == 'H' || c == 'h') {
        radixBase_ = 16;
      } else if (c == 'O' || c == 'o') {
        radixBase_ = 8;
      } else if (digitValue(c, 8) >= 0) {
        addRadixDigit(digitValue(c, 8));
      } else {
        radix_ = false;  // a lone "&" is no number
        state_ = State::Ended;
        return;
      }
      state_ = State::RadixDigits;
      return;
    case State::RadixDigits:
      if (digitValue(c, radixBase_) >= 0) {
        addRadixDigit(digitValue(c, radixBase_));
        return;
      }
      state_ = radixDigitsSeen_ ? State::AfterRadix : State::Ended;
      if (state_ == State::AfterRadix) add(c);
      return;
    case State::AfterRadix:
      if (isIgnorable(c)) return;
      if (isTypeChar(c)) typeChar_ = c;
      state_ = State::Ended;
      return;
    case State::Ended: return;
  }
}

std::string BoundedNumberText::text() const {
  std::string out;
  if (radix_) {
    out = "&H";
    if (!radixDigitsSeen_) return out;
    constexpr char hex[] = "0123456789ABCDEF";
    std::string digits;
    uint64_t v = radixValue_;
    do {
      digits.insert(digits.begin(), hex[v % 16]);
      v /= 16;
    } while (v != 0);
    out += digits;
  } else {
    if (!digitsSeen_) return out;
    if (significant_.empty()) {
      out = "0";
    } else {
      if (negative_) out = "-";
      out += significant_;
      int64_t power = (negativeExponent_ ? -exponent_ : exponent_) + scale_;
      if (sticky_) {
        out += '1';
        --power;
      }
      out += 'E';
      out += std::to_string(power);
    }
  }
  if (typeChar_ != 0) out += typeChar_;
  return out;
}

}  // namespace dc
