/*
 * Turns one line of typed text into a value per requested type. convertEntry walks the entry with
 * a single index, which textItem or scanNumber moves past each item, and demands a comma between
 * items and nothing after the last. Conversion errors are raised as RunTimeError and caught there,
 * so the caller sees an error number instead of an exception.
 */
#include "platform/entry_conversion.h"

#include <cmath>

#include "platform/run_time_error.h"

namespace dc {

namespace {

bool wholeWithin(double v, double lowest, double highest) {
  return std::isfinite(v) && std::floor(v) == v && v >= lowest && v <= highest;
}

// Doubles from here on round to the single infinity rather than to the
// largest single (2^128 - 2^103 is the midpoint above it).
constexpr double singleOverflow = 340282356779733661637539395458142568448.0;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

size_t skipBlanks(std::string_view s, size_t i) {
  while (i < s.size() && isBlank(s[i])) ++i;
  return i;
}

// Rule d: a quoted text runs to the next quote and may hold commas; a bare
// one runs to the next comma and loses its trailing spaces.
std::string textItem(std::string_view entry, size_t& i) {
  if (i < entry.size() && entry[i] == '"') {
    // A quote that is never closed takes the rest of the entry, commas included.
    const size_t close = entry.find('"', i + 1);
    const size_t end = close == std::string_view::npos ? entry.size() : close;
    std::string text(entry.substr(i + 1, end - i - 1));
    i = close == std::string_view::npos ? entry.size() : close + 1;
    return text;
  }
  const size_t comma = entry.find(',', i);
  const size_t end = comma == std::string_view::npos ? entry.size() : comma;
  std::string text(entry.substr(i, end - i));
  i = end;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

EntryValue toEntryValue(const Number& n) {
  switch (n.kind) {
    case NumberKind::Integer16: return static_cast<int16_t>(n.value);
    case NumberKind::Single: return static_cast<float>(n.value);
    case NumberKind::Double: break;
  }
  return n.value;
}

}  // namespace

Number convertNumber(const NumberScan& scan, ValueType type) {
  const double v = scan.value;
  // Tested before the overflow flag and the target type, so "40000%" gives error 13 even when a
  // Double is wanted.
  if (scan.typeChar == '%' && !wholeWithin(v, -32768.0, 32767.0)) raiseError(err::TypeMismatch);
  if (scan.typeChar == '&' && !wholeWithin(v, -2147483648.0, 2147483647.0))
    raiseError(err::TypeMismatch);
  if (scan.overflow) raiseError(err::Overflow);
  switch (type) {
    case ValueType::Double: return Number(v);
    case ValueType::Single:
      // Checked in double precision, because the cast below would otherwise produce an infinity or
      // be out of range.
      if (std::fabs(v) >= singleOverflow) raiseError(err::Overflow);
      return Number(static_cast<float>(v));
    case ValueType::Integer16: return Number(roundToInt16(v));
    case ValueType::Text: break;
  }
  raiseError(err::TypeMismatch);  // a number never reads as a text
}

EntryConversion convertEntry(std::string_view entry, std::span<const ValueType> types) {
  EntryConversion result;
  size_t i = 0;
  try {
    for (size_t k = 0; k < types.size(); ++k) {
      // With types Text and Integer16, the entry "a,b" , 5 (quotes typed) leaves the index at 5
      // after the text, 6 at the comma and 9 after the number, which is the end.
      i = skipBlanks(entry, i);
      if (types[k] == ValueType::Text) {
        result.values.emplace_back(textItem(entry, i));
      } else {
        // An empty item scans as 0 and is accepted: "1,,3" read as three numbers gives 1, 0, 3.
        const NumberScan scan = scanNumber(entry.substr(i));
        result.values.push_back(toEntryValue(convertNumber(scan, types[k])));
        // scan.end counts from the start of the substring, so it is added to the index.
        i += scan.end;
      }
      i = skipBlanks(entry, i);
      if (k + 1 < types.size()) {
        // The empty result drops the values converted so far and carries error number 0, marking a
        // wrong shape.
        if (i >= entry.size() || entry[i] != ',') return {};
        ++i;
      }
    }
  } catch (const RunTimeError& error) {
    return {false, error.number, {}};
  }
  if (i != entry.size()) return {};
  result.accepted = true;
  return result;
}

}  // namespace dc
