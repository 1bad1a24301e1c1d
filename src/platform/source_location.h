#pragma once
// Where in the source a step was written. Emscripten's library has no
// std::source_location, nor has clang 14 with GCC's library (the fuzzers);
// the compiler's builtin gives the same line there.
#include <version>
#if defined(__cpp_lib_source_location)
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
