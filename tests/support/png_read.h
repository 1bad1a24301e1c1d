#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dc::test {

// A palette PNG read back as colour indices, row by row.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;
  std::vector<uint32_t> palette;  // 0xRRGGBB
  int at(int x, int y) const { return indices[static_cast<size_t>(y) * width + x]; }
};

std::optional<IndexedImage> readIndexedPng(const std::string& path);

}  // namespace dc::test
