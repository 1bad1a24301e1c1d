#pragma once
#include <string>
#include <string_view>

namespace dc {

// Windows takes names and texts as UTF-16; the program keeps them as UTF-8.
// Bytes that are no UTF-8 become U+FFFD either way.
std::wstring widened(std::string_view text);
std::string narrowed(std::wstring_view text);

// A path as the system's file calls take it: widened, and when it is too
// long for the old limit of 260 characters, made absolute in the \\?\ form
// that has none (\\?\UNC\SERVER\SHARE for a share). A shorter one stays as
// it is, so that the system's usual reading of it (a reserved name such as
// NUL for the device) is kept.
std::wstring systemPath(std::string_view path);
std::wstring systemPath(std::wstring path);

// `path` from the root, of any length (_wfullpath stops at 260 characters);
// `path` itself where it cannot be made so.
std::wstring fullPath(std::wstring path);

}  // namespace dc
