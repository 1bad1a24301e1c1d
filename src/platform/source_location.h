#pragma once
// Where in the source a step was written. Emscripten's library has no
// <source_location>; the compiler's builtin gives the same line there.
#if __has_include(<source_location>)
#include <source_location>
namespace dc {
using SourceLocation = std::source_location;
}  // namespace dc
#else
namespace dc {
struct SourceLocation {
  static constexpr SourceLocation current(unsigned line = __builtin_LINE()) { return {line}; }
  constexpr unsigned line() const { return line_; }
  unsigned line_ = 0;
};
}  // namespace dc
#endif
