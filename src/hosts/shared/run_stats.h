#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace dc {

// What a run measured, for the --stats file the benchmarks read: one
// "name value" line a figure, in the order they were added.
class RunStats {
 public:
  void add(std::string_view name, int64_t value);
  // A figure with `decimals` places after the point.
  void add(std::string_view name, double value, int decimals);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Writes the record to `path`; false, with `error` set, when they could not
// be written.
bool writeRunStats(const std::string& path, const RunStats& stats, std::string& error);

}  // namespace dc
