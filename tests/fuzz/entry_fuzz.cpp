// Fuzzes the number syntax as file items and typed entries meet it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/bounded_number_text.h"
#include "platform/conversions.h"
#include "platform/entry_conversion.h"

namespace {

void check(bool holds) {
  if (!holds) __builtin_trap();
}

bool sameScan(const dc::NumberScan& a, const dc::NumberScan& b) {
  return a.found == b.found && a.typeChar == b.typeChar && a.overflow == b.overflow &&
         a.radixInteger == b.radixInteger && a.value == b.value &&
         std::signbit(a.value) == std::signbit(b.value);
}

bool isFinite(const dc::EntryValue& value) {
  if (const float* f = std::get_if<float>(&value)) return std::isfinite(*f);
  if (const double* d = std::get_if<double>(&value)) return std::isfinite(*d);
  return true;
}

using T = dc::ValueType;
const std::vector<std::vector<T>> typeLists = {
    {T::Double}, {T::Single}, {T::Integer16}, {T::Text}, {T::Double, T::Text, T::Integer16},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // An item read through the bounded text scans exactly as the whole item.
  dc::BoundedNumberText item;
  for (char c : text) item.add(c);
  const std::string kept = item.text();
  check(kept.size() <= dc::BoundedNumberText::maxDigits + 32);
  check(sameScan(dc::scanNumber(kept), dc::scanNumber(text)));

  // An entry is accepted with one value of each type, or refused with
  // "Redo from start" alone, "Overflow" or "Type mismatch".
  for (const auto& types : typeLists) {
    const dc::EntryConversion result = dc::convertEntry(text, types);
    if (!result.accepted) {
      check(result.values.empty());
      check(result.errorNumber == 0 || result.errorNumber == 6 || result.errorNumber == 13);
      continue;
    }
    check(result.errorNumber == 0 && result.values.size() == types.size());
    for (size_t k = 0; k < types.size(); ++k) {
      check(result.values[k].index() == static_cast<size_t>(types[k]));
      check(isFinite(result.values[k]));
    }
    // A whole entry that is one number means what the number syntax says.
    if (types.size() == 1 && types[0] == T::Double)
      check(std::get<double>(result.values[0]) == dc::scanNumber(text).value);
  }
  return 0;
}
