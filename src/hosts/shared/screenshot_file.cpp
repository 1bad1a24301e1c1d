#include "hosts/shared/screenshot_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "hosts/shared/png_file.h"

namespace dc {

std::string screenshotName(const LocalMoment& moment, int number) {
  const int64_t seconds = moment.sinceMidnight / 1'000'000;
  char name[64];
  std::snprintf(name, sizeof name, "debtclock-%04d-%02d-%02d-%02d%02d%02d", moment.date.year,
                moment.date.month, moment.date.day, static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return std::string(name) + (number > 1 ? "-" + std::to_string(number) : "") + ".png";
}

bool writeScreenshot(const Screen& screen, const LocalMoment& moment, const std::string& folder,
                     std::string& path, std::string& error) {
  // A hundred pictures in one second is more than anyone presses for.
  for (int number = 1; number <= 100; ++number) {
    path = folder + '/' + screenshotName(moment, number);
    // symlink_status, so that a link left under the name, even one that
    // leads nowhere, is not written through. A name that cannot be looked
    // at is tried, and the write says why it fails.
    std::error_code code;
    const auto type = std::filesystem::symlink_status(path, code).type();
    if (type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::none)
      return writeScreenPng(screen, path, error);
  }
  error = path + ": a hundred pictures already have this second's name";
  return false;
}

}  // namespace dc
