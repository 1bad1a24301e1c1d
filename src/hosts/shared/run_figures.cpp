#include "hosts/shared/run_figures.h"

#include <cstdio>

#include "hosts/shared/output_file.h"

namespace dc {

void RunFigures::add(std::string_view name, int64_t value) {
  text_.append(name).append(" ").append(std::to_string(value)).append("\n");
}

void RunFigures::add(std::string_view name, double value, int decimals) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
  text_.append(name).append(" ").append(digits).append("\n");
}

bool writeRunFigures(const std::string& path, const RunFigures& figures, std::string& error) {
  std::FILE* file = openOutputFile(path, error);
  if (!file) return false;
  std::fputs(figures.text().c_str(), file);
  return closeOutputFile(file, path, error);
}

}  // namespace dc
