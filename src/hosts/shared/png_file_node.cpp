#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "hosts/shared/message_text.h"
#include "hosts/shared/output_file.h"
#include "hosts/shared/png_file.h"

// Screenshots of the WebAssembly build that node runs, byte for byte the file
// libpng writes natively: the same chunks, IDAT cut every 8192 bytes, and the
// rows deflated by pako, which compresses exactly as zlib does at its default
// level. Node's own zlib does not: its matches differ.
EM_JS(int, deflateLikeZlib, (const uint8_t* rows, int length, uint8_t* out, int capacity), {
  try {
    const packed = require('pako').deflate(HEAPU8.subarray(rows, rows + length), {level : 6});
    if (packed.length > capacity) return -1;
    HEAPU8.set(packed, out);
    return packed.length;
  } catch (e) {
    return -1;
  }
});

namespace dc {

namespace {

constexpr std::array<uint32_t, 256> crcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

void putBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t length) {
  putBigEndian(out, static_cast<uint32_t>(length));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + length);
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = start; i < out.size(); ++i) crc = crcTable[(crc ^ out[i]) & 0xFF] ^ (crc >> 8);
  putBigEndian(out, crc ^ 0xFFFFFFFFu);
}

}  // namespace

bool writeScreenPng(const Screen& screen, const std::string& path, std::string& error) {
  // Each row behind the filter byte 0 (none), as libpng leaves palette rows.
  constexpr size_t rowBytes = screenWidth + 1;
  std::vector<uint8_t> rows(rowBytes * screenHeight);
  for (int y = 0; y < screenHeight; ++y)
    std::memcpy(&rows[static_cast<size_t>(y) * rowBytes + 1], screen.row(y), screenWidth);
  std::vector<uint8_t> packed(rows.size() + 1024);
  const int packedLength = deflateLikeZlib(rows.data(), static_cast<int>(rows.size()),
                                           packed.data(), static_cast<int>(packed.size()));
  if (packedLength < 0) {
    error = printable(path) + ": cannot compress (pako not found)";
    return false;
  }
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  putBigEndian(header, screenWidth);
  putBigEndian(header, screenHeight);
  header.insert(header.end(), {8, 3, 0, 0, 0});  // 8 bits, palette, deflate, filters, no interlace
  putChunk(file, "IHDR", header.data(), header.size());
  std::vector<uint8_t> colours;
  for (const Rgb& colour : palette) colours.insert(colours.end(), {colour.r, colour.g, colour.b});
  putChunk(file, "PLTE", colours.data(), colours.size());
  constexpr size_t idatBytes = 8192;
  for (size_t at = 0; at < static_cast<size_t>(packedLength); at += idatBytes)
    putChunk(file, "IDAT", packed.data() + at,
             std::min(idatBytes, static_cast<size_t>(packedLength) - at));
  putChunk(file, "IEND", nullptr, 0);
  std::FILE* out = openOutputFile(path, error);
  if (!out) return false;
  std::fwrite(file.data(), 1, file.size(), out);
  return closeOutputFile(out, path, error);
}

}  // namespace dc
