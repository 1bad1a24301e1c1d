#pragma once
#include <string>
#include <string_view>

namespace dc {

// Windows takes names and texts as UTF-16; the program keeps them as UTF-8.
// Bytes that are no UTF-8 become U+FFFD either way.
std::wstring widened(std::string_view text);
std::string narrowed(std::wstring_view text);

}  // namespace dc
