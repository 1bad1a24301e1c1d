#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/conversions.h"
#include "platform/number.h"

namespace dc {

// The item types a typed entry or a file item can be read as.
enum class ValueType { Integer16, Single, Double, Text };

// One value of an accepted entry, in the type that was asked for.
using EntryValue = std::variant<int16_t, float, double, std::string>;

// A scanned number checked against its type character and converted to a
// numeric type: error 13 ("Type mismatch") when "%" or "&" follows a number
// that is not a whole number of that width, error 6 ("Overflow") when the
// value does not fit the type.
Number convertNumber(const NumberScan& scan, ValueType type);

// The outcome of converting one entry: the values when it was accepted; when
// it was refused, the error that refused it (6 or 13), or 0 when its shape
// was wrong (a character where a comma or the end belongs).
struct EntryConversion {
  bool accepted = false;
  int errorNumber = 0;
  std::vector<EntryValue> values;
};

// Converts an entry into one value per type, in order.
EntryConversion convertEntry(std::string_view entry, std::span<const ValueType> types);

}  // namespace dc
