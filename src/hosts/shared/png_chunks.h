#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace dc {

// A screenshot as libpng writes it, byte for byte, for the builds that
// deflate the rows themselves: a 640 x 480 picture of 8-bit palette indices,
// every row behind the filter byte 0 (none), deflated as zlib does at its
// default level, IDAT cut every 8192 bytes.

// The rows to deflate.
std::vector<uint8_t> unfilteredRows(const Screen& screen);
// Writes the PNG of the deflated rows into `file`, opened at `path`, and
// closes it; false with `error` set when it did not reach the file.
bool writePngFile(std::FILE* file, const std::string& path,
                  const std::vector<uint8_t>& deflatedRows, std::string& error);

}  // namespace dc
