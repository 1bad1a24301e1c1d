#include <emscripten.h>

#include <vector>

#include "hosts/shared/png_chunks.h"
#include "hosts/shared/png_file.h"
#include "hosts/system/output_file.h"
#include "platform/message_text.h"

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

bool writeScreenPng(const Screen& screen, std::FILE* file, const std::string& path,
                    std::string& error) {
  const std::vector<uint8_t> rows = unfilteredRows(screen);
  std::vector<uint8_t> packed(rows.size() + 1024);
  const int packedLength = deflateLikeZlib(rows.data(), static_cast<int>(rows.size()),
                                           packed.data(), static_cast<int>(packed.size()));
  if (packedLength < 0) {
    discardOutputFile(file, path);
    error = printable(path) + ": cannot compress (pako not found)";
    return false;
  }
  packed.resize(static_cast<size_t>(packedLength));
  return writePngFile(file, path, packed, error);
}

}  // namespace dc
