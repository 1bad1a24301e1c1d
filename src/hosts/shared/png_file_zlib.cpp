#include <zlib.h>

#include <vector>

#include "hosts/shared/png_chunks.h"
#include "hosts/shared/png_file.h"
#include "hosts/system/output_file.h"
#include "platform/message_text.h"

// Screenshots where there is zlib but no libpng (the Windows build): the rows
// deflated at zlib's default level, so the file is libpng's, byte for byte.
namespace dc {

bool writeScreenPng(const Screen& screen, std::FILE* file, const std::string& path,
                    std::string& error) {
  const std::vector<uint8_t> rows = unfilteredRows(screen);
  uLongf packedLength = ::compressBound(static_cast<uLong>(rows.size()));
  std::vector<uint8_t> packed(packedLength);
  if (::compress2(packed.data(), &packedLength, rows.data(), static_cast<uLong>(rows.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
    discardOutputFile(file, path);
    error = printable(path) + ": out of memory";
    return false;
  }
  packed.resize(packedLength);
  return writePngFile(file, path, packed, error);
}

}  // namespace dc
