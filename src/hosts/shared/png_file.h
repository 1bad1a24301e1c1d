#pragma once
#include <cstdio>
#include <string>

#include "hosts/system/output_file.h"
#include "platform/screen.h"

namespace dc {

// Writes the screen as a 640 x 480 palette PNG into `file`, opened for
// writing at `path`, and closes it; false with `error` set when the picture
// did not reach the file.
bool writeScreenPng(const Screen& screen, std::FILE* file, const std::string& path,
                    std::string& error);

// The same into a new or emptied regular file at `path`.
inline bool writeScreenPng(const Screen& screen, const std::string& path, std::string& error) {
  std::FILE* file = openOutputFile(path, error);
  return file != nullptr && writeScreenPng(screen, file, path, error);
}

}  // namespace dc
