// Checks the clock's picture in captures of an X screen taken over some
// seconds (XWD files, as Xvfb -fbdir keeps its screen): every pixel of the
// picture's area that is the same in all of them shows the screen pixel it
// falls in, in the colour the headless build's screenshot has there, and the
// rest of the frame around the picture is black in all. The clock's figures,
// its car and its year marker move; the rest stands still, and most of the
// picture must.
//
// usage: picture_capture_check HEADLESS.png FRAME-X FRAME-Y FRAME-WIDTH
//            FRAME-HEIGHT PICTURE-X PICTURE-Y PICTURE-WIDTH PICTURE-HEIGHT
//            CAPTURE.xwd...
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/png_read.h"

namespace {

struct Capture {
  std::vector<uint8_t> bytes;
  uint32_t bitsPerPixel = 0, bytesPerLine = 0, byteOrder = 0, pixelsAt = 0;
  uint32_t masks[3] = {};
  int width = 0, height = 0;

  uint32_t word(size_t at) const {
    return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
           static_cast<uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
  }
  // 0xRRGGBB of the pixel at (x, y).
  uint32_t at(int x, int y) const {
    const size_t offset = pixelsAt + static_cast<size_t>(y) * bytesPerLine +
                          static_cast<size_t>(x) * bitsPerPixel / 8;
    uint32_t value = 0;
    const int count = static_cast<int>(bitsPerPixel / 8);
    for (int i = 0; i < count; ++i) {
      const int byte = byteOrder == 0 ? count - 1 - i : i;
      value = value << 8 | bytes[offset + static_cast<size_t>(byte)];
    }
    uint32_t rgb = 0;
    for (const uint32_t mask : masks) {
      uint32_t channel = value & mask, m = mask;
      while (m != 0 && (m & 1) == 0) channel >>= 1, m >>= 1;
      rgb = rgb << 8 | (channel & 0xff);
    }
    return rgb;
  }
};

std::optional<Capture> readXwd(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Capture capture;
  capture.bytes.assign(std::istreambuf_iterator<char>(in), {});
  if (capture.bytes.size() < 100) return std::nullopt;
  capture.width = static_cast<int>(capture.word(16));
  capture.height = static_cast<int>(capture.word(20));
  capture.byteOrder = capture.word(28);
  capture.bitsPerPixel = capture.word(44);
  capture.bytesPerLine = capture.word(48);
  for (int i = 0; i < 3; ++i) capture.masks[i] = capture.word(56 + 4 * static_cast<size_t>(i));
  capture.pixelsAt = capture.word(0) + capture.word(76) * 12;
  if (capture.pixelsAt + static_cast<size_t>(capture.bytesPerLine) * capture.height >
      capture.bytes.size())
    return std::nullopt;
  return capture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 12) {
    std::fprintf(stderr, "usage: picture_capture_check HEADLESS.png FRAME-X FRAME-Y FRAME-W "
                         "FRAME-H PICTURE-X PICTURE-Y PICTURE-W PICTURE-H CAPTURE.xwd...\n");
    return 2;
  }
  const auto headless = dc::test::readIndexedPng(argv[1]);
  int n[8];
  for (int i = 0; i < 8; ++i) n[i] = std::atoi(argv[2 + i]);
  const int fx = n[0], fy = n[1], fw = n[2], fh = n[3], px = n[4], py = n[5], pw = n[6], ph = n[7];
  const auto first = readXwd(argv[10]);
  if (!headless || !first || fx < 0 || fy < 0 || fx + fw > first->width ||
      fy + fh > first->height) {
    std::fprintf(stderr, "picture_capture_check: cannot read the screenshot or the captures\n");
    return 2;
  }
  // Which pixels of the frame stood still in every capture.
  std::vector<bool> still(static_cast<size_t>(fw) * fh, true);
  auto index = [&](int x, int y) { return static_cast<size_t>(y - fy) * fw + (x - fx); };
  for (int i = 11; i < argc; ++i) {
    const auto next = readXwd(argv[i]);
    if (!next || next->width != first->width || next->height != first->height) {
      std::fprintf(stderr, "picture_capture_check: cannot read %s\n", argv[i]);
      return 2;
    }
    for (int y = fy; y < fy + fh; ++y)
      for (int x = fx; x < fx + fw; ++x)
        if (next->at(x, y) != first->at(x, y)) still[index(x, y)] = false;
  }
  long stable = 0, wrong = 0, bars = 0;
  for (int y = fy; y < fy + fh; ++y) {
    for (int x = fx; x < fx + fw; ++x) {
      const uint32_t shown = first->at(x, y);
      const bool stood = still[index(x, y)];
      if (x < px || x >= px + pw || y < py || y >= py + ph) {
        if ((!stood || shown != 0) && bars++ < 5)
          std::fprintf(stderr, "bar pixel (%d,%d) is %06x, not black\n", x, y, shown);
        continue;
      }
      if (!stood) continue;
      ++stable;
      const int sx = (x - px) * headless->width / pw, sy = (y - py) * headless->height / ph;
      const uint32_t want = headless->palette[static_cast<size_t>(headless->at(sx, sy))];
      if (shown != want && wrong++ < 5)
        std::fprintf(stderr, "(%d,%d) shows %06x; the screenshot's (%d,%d) is %06x\n", x, y,
                     shown, sx, sy, want);
    }
  }
  const long area = static_cast<long>(pw) * ph;
  std::printf("%ld of %ld picture pixels stood still, %ld of them wrong; %ld bar pixels not black\n",
              stable, area, wrong, bars);
  if (stable * 10 < area * 9) {
    std::fprintf(stderr, "fewer than nine in ten of the picture's pixels stood still\n");
    return 1;
  }
  return wrong == 0 && bars == 0 ? 0 : 1;
}
