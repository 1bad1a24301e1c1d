/*
 * Turns a rectangle of the screen into one image command for the terminal. The palette colours are
 * gathered as RGB bytes, deflated with zlib, put into base64 and appended to the caller's string
 * in chunks, the image's settings in the first one only. Nothing is written to the terminal here,
 * and no state is kept between calls.
 */
#include "hosts/terminal/terminal_kitty.h"

#include <zlib.h>

#include <string_view>
#include <vector>

namespace dc {

const std::string_view kittyDeleteAll = "\x1b_Ga=d,d=A,q=2\x1b\\";

namespace {

// The protocol's largest chunk of base64 a command.
constexpr size_t chunkBytes = 4096;

void appendBase64(const unsigned char* data, size_t size, std::string& out) {
  static constexpr char digits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Three bytes give four digits. A single byte left over gives two digits and "==": 77 becomes
  // "TQ==".
  for (size_t i = 0; i < size; i += 3) {
    const unsigned a = data[i];
    const unsigned b = i + 1 < size ? data[i + 1] : 0;
    const unsigned c = i + 2 < size ? data[i + 2] : 0;
    out += digits[a >> 2];
    out += digits[((a & 3) << 4) | (b >> 4)];
    out += i + 1 < size ? digits[((b & 15) << 2) | (c >> 6)] : '=';
    out += i + 2 < size ? digits[c & 63] : '=';
  }
}

}  // namespace

void appendKittyImage(const Screen& screen, int scale, ImageRect rect, uint32_t id, int xOffset,
                      int yOffset, std::string& out) {
  std::vector<unsigned char> pixels;
  pixels.reserve(static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height) * 3);
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    // The rectangle is in scaled pixels: at scale 3, columns 6 to 8 all read screen column 2.
    const uint8_t* row = screen.row(y / scale);
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
      const Rgb rgb = palette[row[x / scale]];
      pixels.insert(pixels.end(), {rgb.r, rgb.g, rgb.b});
    }
  }
  // Goes in as the room there is and comes back as the bytes used, so only those are encoded.
  uLongf packedSize = compressBound(static_cast<uLong>(pixels.size()));
  std::vector<unsigned char> packed(packedSize);
  const bool deflated = compress2(packed.data(), &packedSize, pixels.data(),
                                  static_cast<uLong>(pixels.size()), 6) == Z_OK;
  std::string data;
  if (deflated) {
    appendBase64(packed.data(), packedSize, data);
  } else {
    appendBase64(pixels.data(), pixels.size(), data);
  }
  out += "\x1b_Ga=T,f=24,";
  if (deflated) out += "o=z,";
  out += "s=" + std::to_string(rect.width) + ",v=" + std::to_string(rect.height) +
         ",i=" + std::to_string(id) + ",p=1,C=1,q=2";
  if (xOffset > 0) out += ",X=" + std::to_string(xOffset);
  if (yOffset > 0) out += ",Y=" + std::to_string(yOffset);
  for (size_t at = 0; at < data.size(); at += chunkBytes) {
    if (at > 0) out += "\x1b_G";
    // 10000 digits go out as 4096, 4096 and 1808; exactly 4096 are one chunk, with no empty one
    // after it.
    const bool last = at + chunkBytes >= data.size();
    out += at == 0 ? (last ? ",m=0;" : ",m=1;") : (last ? "m=0;" : "m=1;");
    out.append(data, at, chunkBytes);
    out += "\x1b\\";
  }
}

}  // namespace dc
