#include "hosts/shared/run_stats.h"

#include <cstdio>

#include "hosts/system/output_file.h"

namespace dc {

void RunStats::add(std::string_view name, int64_t value) {
  text_.append(name).append(" ").append(std::to_string(value)).append("\n");
}

void RunStats::add(std::string_view name, double value, int decimals) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
  text_.append(name).append(" ").append(digits).append("\n");
}

bool writeRunStats(const std::string& path, const RunStats& stats, std::string& error) {
  std::FILE* file = openOutputFile(path, error);
  if (!file) return false;
  std::fputs(stats.text().c_str(), file);
  return closeOutputFile(file, path, error);
}

}  // namespace dc
