#pragma once
#include <string>

#include "hosts/shared/local_clock.h"
#include "platform/screen.h"

namespace dc {

// The name PrintScreen gives its picture at `moment`:
// debtclock-YYYY-MM-DD-HHMMSS.png, with -2, -3, ... before the .png for the
// second and later pictures of one second.
std::string screenshotName(const LocalMoment& moment, int number);

// Writes the screen as a 640 x 480 palette PNG into `folder`, under the
// first of those names that nothing has yet: an earlier picture, or anything
// else, is never written over. Sets `path` to the picture's path; false,
// with `error` set, when no picture could be written.
bool writeScreenshot(const Screen& screen, const LocalMoment& moment, const std::string& folder,
                     std::string& path, std::string& error);

}  // namespace dc
