#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace dc {

// The whole of a small file that comes from outside the program (a terminal
// description, the desktop's list of folders): nothing when it is missing,
// is no regular file, holds more than `limit` bytes or cannot be read. What
// stands in its place, a pipe or a terminal, is never waited on, and nothing
// is thrown.
std::optional<std::string> readSmallFile(const std::string& path, size_t limit);

}  // namespace dc
