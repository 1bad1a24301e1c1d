/*
 * Builds a palette PNG in memory from rows that are already deflated, then writes it with one
 * call. unfilteredRows makes the bytes to deflate, and writePngFile wraps the deflated result in
 * chunks through putChunk, which adds each one's length and checksum.
 */
#include "hosts/shared/png_chunks.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "hosts/system/output_file.h"

namespace dc {

namespace {

// One entry for each byte value, worked out at compile time, so putChunk's checksum takes one
// lookup a byte instead of eight shifts.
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
  // The checksum covers the type and the data but not the length, which is why start is taken
  // after the length is written.
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = start; i < out.size(); ++i) crc = crcTable[(crc ^ out[i]) & 0xFF] ^ (crc >> 8);
  putBigEndian(out, crc ^ 0xFFFFFFFFu);
}

}  // namespace

std::vector<uint8_t> unfilteredRows(const Screen& screen) {
  constexpr size_t rowBytes = screenWidth + 1;
  // The vector starts zeroed, so the skipped first byte of each 641-byte row is already filter 0.
  std::vector<uint8_t> rows(rowBytes * screenHeight);
  for (int y = 0; y < screenHeight; ++y)
    std::memcpy(&rows[static_cast<size_t>(y) * rowBytes + 1], screen.row(y), screenWidth);
  return rows;
}

bool writePngFile(std::FILE* out, const std::string& path, const std::vector<uint8_t>& deflatedRows,
                  std::string& error) {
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
  // 20,000 bytes become chunks of 8192, 8192 and 3616.
  for (size_t at = 0; at < deflatedRows.size(); at += idatBytes)
    putChunk(file, "IDAT", deflatedRows.data() + at, std::min(idatBytes, deflatedRows.size() - at));
  putChunk(file, "IEND", nullptr, 0);
  std::fwrite(file.data(), 1, file.size(), out);
  return closeOutputFile(out, path, error);
}

}  // namespace dc
