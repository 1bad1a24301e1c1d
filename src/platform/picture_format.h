#pragma once
#include <string>
#include <string_view>

#include "platform/number.h"
#include "platform/screen.h"
#include "platform/text_output.h"

namespace dc {

// The characters a picture such as "$##,###.##" makes of a value: the literal
// characters before the field, the right-justified number (or "%" and the
// whole number when it does not fit), the literals after it. A picture
// without a numeric field, or with 25 or more positions, raises error 5.
std::string formatPicture(std::string_view picture, Number value);

// Prints formatPicture's characters with putChar (no room rule), then `end`.
void printFormatted(Screen& screen, std::string_view picture, Number value, PrintEnd end);

}  // namespace dc
