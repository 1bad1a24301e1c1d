#pragma once
#include <string>

#include "platform/screen.h"

namespace dc {

// Writes the screen as a 640 x 480 palette PNG; false with `error` set when
// the file cannot be written.
bool writeScreenPng(const Screen& screen, const std::string& path, std::string& error);

}  // namespace dc
