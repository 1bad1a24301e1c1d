// Checks the clock's picture in captures of an X screen (XWD files, as
// Xvfb -fbdir keeps its screen) against the headless build's screenshots of
// the same span of the clock: every pixel of the picture that stands still
// in all the screenshots and all the captures (all but the moving figures,
// the cars and the year marker) shows in the captures as in the
// screenshots, each window pixel the screen pixel it falls in, and the rest
// of the frame around the picture is black in every capture. Most of the
// picture must stand still.
//
// usage: picture_capture_check FRAME-X FRAME-Y FRAME-WIDTH FRAME-HEIGHT
//            PICTURE-X PICTURE-Y PICTURE-WIDTH PICTURE-HEIGHT
//            SCREENSHOT.png... -- CAPTURE.xwd...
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
  int n[8] = {};
  std::vector<std::string> screenshots, captures;
  for (int i = 1; i < argc; ++i) {
    if (i <= 8)
      n[i - 1] = std::atoi(argv[i]);
    else if (std::string(argv[i]) == "--")
      captures.emplace_back();  // a mark: what follows are captures
    else if (captures.empty())
      screenshots.emplace_back(argv[i]);
    else
      captures.emplace_back(argv[i]);
  }
  if (!captures.empty()) captures.erase(captures.begin());
  if (argc < 12 || screenshots.empty() || captures.empty()) {
    std::fprintf(stderr,
                 "usage: picture_capture_check FRAME-X FRAME-Y FRAME-W FRAME-H PICTURE-X "
                 "PICTURE-Y PICTURE-W PICTURE-H SCREENSHOT.png... -- CAPTURE.xwd...\n");
    return 2;
  }
  const int fx = n[0], fy = n[1], fw = n[2], fh = n[3], px = n[4], py = n[5], pw = n[6], ph = n[7];
  // The colour of each screen pixel that stood still in every screenshot, or
  // none.
  std::optional<dc::test::IndexedImage> first;
  std::vector<bool> still;
  for (const std::string& path : screenshots) {
    const auto shot = dc::test::readIndexedPng(path);
    if (!shot) {
      std::fprintf(stderr, "picture_capture_check: cannot read %s\n", path.c_str());
      return 2;
    }
    if (!first) {
      first = shot;
      still.assign(shot->indices.size(), true);
    }
    for (size_t i = 0; i < still.size(); ++i)
      if (shot->palette[shot->indices[i]] != first->palette[first->indices[i]]) still[i] = false;
  }
  long bars = 0;
  std::optional<Capture> reference;
  std::vector<bool> capturedStill(static_cast<size_t>(fw) * fh, true);
  auto index = [&](int x, int y) { return static_cast<size_t>(y - fy) * fw + (x - fx); };
  for (const std::string& path : captures) {
    auto capture = readXwd(path);
    if (!capture || fx < 0 || fy < 0 || fx + fw > capture->width || fy + fh > capture->height) {
      std::fprintf(stderr, "picture_capture_check: cannot read %s, or the frame is off it\n",
                   path.c_str());
      return 2;
    }
    for (int y = fy; y < fy + fh; ++y) {
      for (int x = fx; x < fx + fw; ++x) {
        const uint32_t shown = capture->at(x, y);
        const bool inPicture = x >= px && x < px + pw && y >= py && y < py + ph;
        if (!inPicture && shown != 0 && bars++ < 5)
          std::fprintf(stderr, "%s: bar pixel (%d,%d) is %06x, not black\n", path.c_str(), x, y,
                       shown);
        if (reference && reference->at(x, y) != shown) capturedStill[index(x, y)] = false;
      }
    }
    if (!reference) reference = std::move(capture);
  }
  long stable = 0, wrong = 0;
  for (int y = py; y < py + ph; ++y) {
    for (int x = px; x < px + pw; ++x) {
      const int sx = (x - px) * first->width / pw, sy = (y - py) * first->height / ph;
      const size_t at = static_cast<size_t>(sy) * first->width + sx;
      if (!still[at] || !capturedStill[index(x, y)]) continue;
      ++stable;
      const uint32_t shown = reference->at(x, y), want = first->palette[first->indices[at]];
      if (shown != want && wrong++ < 5)
        std::fprintf(stderr, "(%d,%d) shows %06x; the screenshots' (%d,%d) is %06x\n", x, y, shown,
                     sx, sy, want);
    }
  }
  const long area = static_cast<long>(pw) * ph;
  std::printf(
      "%ld of %ld picture pixels stand still; %ld wrong, %ld bar pixels not black in %zu "
      "captures\n",
      stable, area, wrong, bars, captures.size());
  if (stable * 10 < area * 9) {
    std::fprintf(stderr, "fewer than nine in ten of the picture's pixels stand still\n");
    return 1;
  }
  return wrong == 0 && bars == 0 ? 0 : 1;
}
