#pragma once
#include <string>
#include <string_view>

namespace dc {

// The most characters of a value a message repeats.
inline constexpr size_t maxQuotedLength = 60;

// A text as a one-line message may repeat it: every byte outside printable
// ASCII, and the backslash and double quote, escaped as in C ("\n", "\x1b");
// past maxQuotedLength characters it is cut and "..." follows.
std::string printable(std::string_view text);
// printable(text) in double quotes.
std::string quoted(std::string_view text);

}  // namespace dc
