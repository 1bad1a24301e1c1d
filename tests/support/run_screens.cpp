#include "support/run_screens.h"

#include <gtest/gtest.h>

namespace dc::test {

Rows screenOf(const ClockRun& run, const std::string& seconds) {
  Rows rows = run.screenAt(seconds);
  if (rows.size() != 30u) ADD_FAILURE() << "no screen at " << seconds << ":\n" << run.out;
  rows.resize(30);
  return rows;
}

std::string from(const Rows& rows, int row, int column) {
  const std::string& r = rows[row - 1];
  return r.size() >= static_cast<size_t>(column) ? r.substr(column - 1) : "";
}

IndexedImage shot(const std::filesystem::path& path) {
  auto image = readIndexedPng(path.string());
  if (!image) {
    ADD_FAILURE() << "no screenshot " << path;
    return IndexedImage{640, 480, std::vector<uint8_t>(640 * 480), {}};
  }
  return *image;
}

int cellColour(const IndexedImage& image, int row, int column) {
  int colour = 0;
  for (int y = (row - 1) * 16; y < row * 16; ++y)
    for (int x = (column - 1) * 8; x < column * 8; ++x)
      if (const int c = image.at(x, y); c != 0) {
        if (colour != 0 && colour != c) return -1;
        colour = c;
      }
  return colour;
}

AxisDigits axisDigits(const IndexedImage& image, int colour) {
  AxisDigits d;
  for (int y = 221; y <= 416; ++y)
    for (int x = 0; x <= 15; ++x)
      if (const int c = image.at(x, y); c != 0) {
        ++d.lit;
        if (c != colour) ++d.otherColours;
      }
  return d;
}

}  // namespace dc::test
