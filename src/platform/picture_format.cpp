/*
 * Prints a number through a picture such as ##,###.##. parsePicture splits the picture into
 * leading text, the first field and trailing text, formatField fits the rounded digits into that
 * field, and formatPicture joins the parts again. A number too wide for the field gets a leading %
 * and is written out in full, or in exponent form when it is more than four positions over. A
 * picture without a field, or with one that is too wide, raises IllegalFunctionCall.
 */
#include "platform/picture_format.h"

#include <cmath>
#include <string>

#include "platform/number_text.h"
#include "platform/run_time_error.h"

namespace dc {

namespace {

// integerPositions counts commas as well as # marks, so ##,###.## has six of them and two decimal
// places.
struct PictureField {
  int integerPositions = 0;
  bool hasPoint = false;
  int decimalPlaces = 0;
  bool thousands = false;
};

// before and after are views into the text given to parsePicture, which must outlive the Picture.
struct Picture {
  std::string_view before;  // literal characters in front of the field
  PictureField field;
  std::string_view after;
};

// The largest field the machine accepts is 24 positions.
constexpr int maxFieldPositions = 24;

// A point without a # behind it is literal, so the one in "No. ##" does not start the field.
bool pointStartsDecimals(std::string_view text, size_t i) {
  return i + 1 < text.size() && text[i] == '.' && text[i + 1] == '#';
}

Picture parsePicture(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && text[start] != '#' && !pointStartsDecimals(text, start)) ++start;
  if (start == text.size()) raiseError(err::IllegalFunctionCall);

  Picture picture;
  picture.before = text.substr(0, start);
  PictureField& field = picture.field;
  size_t i = start;
  // A comma belongs to the field only when a "#" or the point follows it;
  // commas trailing the last "#" are literals.
  size_t fieldEnd = start;
  int positions = 0;
  bool sawComma = false;
  while (i < text.size() && (text[i] == '#' || text[i] == ',')) {
    ++positions;
    if (text[i] == ',') sawComma = true;
    ++i;
    if (text[i - 1] == '#') {
      field.integerPositions = positions;
      field.thousands = sawComma;
      fieldEnd = i;
    }
  }
  if (pointStartsDecimals(text, i)) {
    // positions may include commas after the last #, which the point now brings into the field:
    // ##,.## has three integer positions and grouping.
    field.integerPositions = positions;
    field.thousands = sawComma;
    field.hasPoint = true;
    ++i;
    while (i < text.size() && text[i] == '#') {
      ++field.decimalPlaces;
      ++i;
    }
    fieldEnd = i;
  }
  picture.after = text.substr(fieldEnd);

  const int width = field.integerPositions + (field.hasPoint ? 1 + field.decimalPlaces : 0);
  if (width > maxFieldPositions) raiseError(err::IllegalFunctionCall);
  return picture;
}

// Gives whole numbers the same form sixteenDigits returns: 1200 becomes digits 12 with position 4,
// and zero an empty string.
DecimalDigits digitsOf(Number value) {
  if (value.kind != NumberKind::Integer16 || std::fabs(value.value) >= 1e15)
    return sixteenDigits(value.value);
  DecimalDigits d;
  const long long whole = static_cast<long long>(std::fabs(value.value));
  if (whole == 0) return d;
  d.digits = std::to_string(whole);
  d.pointPosition = static_cast<int>(d.digits.size());
  while (d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Indexes outside the stored digits read as 0, which restores dropped trailing zeros and, for
// negative indexes, the zeros just after the point.
char digitAt(const DecimalDigits& d, int index) {
  if (index < 0 || index >= static_cast<int>(d.digits.size())) return '0';
  return d.digits[static_cast<size_t>(index)];
}

std::string decimalsText(const DecimalDigits& d, int places) {
  std::string text;
  // For 0.05, with digits 5 and position -1, two places read indexes -1 and 0 and give 05.
  for (int j = 0; j < places; ++j) text += digitAt(d, d.pointPosition + j);
  return text;
}

// The number without leading blanks: sign, grouped integer digits, decimals.
std::string fixedForm(const DecimalDigits& d, int integerDigits, bool negative,
                      const PictureField& field, bool leadingZero) {
  std::string text = negative ? "-" : "";
  if (leadingZero) text += '0';
  for (int i = 0; i < integerDigits; ++i) {
    // Counts the digits still to come: of seven, six remain at i = 1 and three at i = 4, giving
    // 1,234,567.
    if (field.thousands && i > 0 && (integerDigits - i) % 3 == 0) text += ',';
    text += digitAt(d, i);
  }
  if (field.hasPoint) text += '.' + decimalsText(d, field.decimalPlaces);
  return text;
}

std::string exponentForm(const DecimalDigits& exact, bool negative, bool doubleKind,
                         const PictureField& field) {
  // One position stays for the sign. Narrower fields still show one digit.
  const int mantissaDigits = field.integerPositions > 1 ? field.integerPositions - 1 : 1;
  const DecimalDigits d = roundHalfUp(exact, mantissaDigits + field.decimalPlaces);
  // The mantissa's integer digits are part of the number, so they come off the exponent: 12345678
  // in ### keeps the digits 12, and 8 - 2 gives 12E+06 for a single.
  const int exponent = d.digits.empty() ? 0 : d.pointPosition - mantissaDigits;

  std::string text = negative ? "-" : " ";
  for (int i = 0; i < mantissaDigits; ++i) text += digitAt(d, i);
  if (field.hasPoint) {
    text += '.';
    for (int j = 0; j < field.decimalPlaces; ++j) text += digitAt(d, mantissaDigits + j);
  }
  text += doubleKind ? 'D' : 'E';
  text += exponent < 0 ? '-' : '+';
  const std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
  if (magnitude.size() < 2) text += '0';
  return text + magnitude;
}

std::string formatField(const PictureField& field, Number value) {
  // Checked arithmetic never gives these; show them as an overflow so they
  // can never pass for a real amount.
  if (!std::isfinite(value.value)) return "%" + numberToText(value);

  // Taken before rounding, so -0.001 in ##.## still shows its sign, as -0.00.
  const bool negative = value.value < 0;
  const DecimalDigits exact = digitsOf(value);
  // The count runs from the first significant digit to the last decimal shown: 12.345 with two
  // places keeps 2 + 2 digits. For 0.006 it is -2 + 2 = 0, and the 6 alone rounds up to 0.01.
  const DecimalDigits rounded = roundHalfUp(exact, exact.pointPosition + field.decimalPlaces);

  const int integerDigits =
      !rounded.digits.empty() && rounded.pointPosition > 0 ? rounded.pointPosition : 0;
  int needed = integerDigits + (negative ? 1 : 0);
  // Commas take positions too: 1234567 needs 7 + 2 = 9.
  if (field.thousands && integerDigits > 0) needed += (integerDigits - 1) / 3;

  if (needed <= field.integerPositions) {
    int blanks = field.integerPositions - needed;
    // A spare position shows "0" before the point; it stands after a "-".
    const bool leadingZero = integerDigits == 0 && blanks > 0;
    if (leadingZero) --blanks;
    return std::string(static_cast<size_t>(blanks), ' ') +
           fixedForm(rounded, integerDigits, negative, field, leadingZero);
  }
  // 12345 in ## is three positions over, so it is still written out, as %12345.
  if (needed - field.integerPositions <= 4)
    return "%" + fixedForm(rounded, integerDigits, negative, field, false);
  // Passes the unrounded digits, because exponentForm rounds to its own length and rounding twice
  // could change the last digit.
  return "%" + exponentForm(exact, negative, value.kind == NumberKind::Double, field);
}

}  // namespace

std::string formatPicture(std::string_view picture, Number value) {
  const Picture parsed = parsePicture(picture);
  std::string text(parsed.before);
  text += formatField(parsed.field, value);
  text += parsed.after;
  return text;
}

void printFormatted(Screen& screen, std::string_view picture, Number value, PrintEnd end) {
  // The whole text is built before the first putChar, so a picture error is raised before anything
  // is printed.
  for (char ch : formatPicture(picture, value)) putChar(screen, ch);
  if (end == PrintEnd::EndLine) newLine(screen);
}

}  // namespace dc
