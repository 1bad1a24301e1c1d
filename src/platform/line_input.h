#pragma once
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/entry_conversion.h"

namespace dc {

struct Machine;

// The longest entry the editor keeps.
inline constexpr size_t maxEntryLength = 255;

// Prints the prompt and "? " at the text cursor, lets the user type and edit
// one line, and converts it into one value per type. An entry that does not
// fit is refused with "Redo from start" (after the error's message when a
// number failed) and asked for again, so only an accepted entry comes back.
// The cursor is left at column 1 of the row below the entry. Ctrl+C ends the
// program with "*Break*".
std::vector<EntryValue> readEntry(Machine& machine, std::string_view prompt,
                                  std::span<const ValueType> types);
std::vector<EntryValue> readEntry(Machine& machine, std::string_view prompt,
                                  std::initializer_list<ValueType> types);

// The line editor: an empty entry at the text cursor, edited with the keys
// until Enter, echoed in the text colour. Returns the entry; the text cursor
// is then where the entry's cursor was.
std::string editLine(Machine& machine);

}  // namespace dc
