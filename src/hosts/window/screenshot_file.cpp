#include "hosts/window/screenshot_file.h"

#include <cstdio>

#include "hosts/shared/png_file.h"
#include "hosts/system/output_file.h"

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
  // A hundred pictures in one second is more than anyone presses for. Each
  // name is made new or passed over in one step, so that nothing under it,
  // a link flipped there by another user even, is ever written through.
  for (int number = 1; number <= 100; ++number) {
    path = folder + '/' + screenshotName(moment, number);
    bool taken = false;
    std::FILE* file = createOutputFile(path, error, taken);
    if (file != nullptr) return writeScreenPng(screen, file, path, error);
    if (!taken) return false;
  }
  error = path + ": a hundred pictures already have this second's name";
  return false;
}

}  // namespace dc
