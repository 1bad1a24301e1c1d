// Whether a capture of the window shows what the headless host drew: every
// screen pixel that is the same in all the headless screenshots given (so
// does not change over their span) must fill its square of SCALE x SCALE
// capture pixels with its colour, the picture's top left corner at X, Y of
// the capture. Every capture pixel outside the picture must be black: the
// bars. With --rows FIRST LAST only those screen rows are compared, and the
// bars are not.
//
// usage: steady_pixels [--rows FIRST LAST] CAPTURE X Y SCALE SHOT SHOT...
// Prints what differs; exit status 0 when nothing does, 1 otherwise.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  uint32_t at(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  }
};

Image read(const char* path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  Image image;
  if (png_image_begin_read_from_file(&png, path) == 0) {
    std::fprintf(stderr, "cannot read %s: %s\n", path, png.message);
    std::exit(2);
  }
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) == 0) {
    std::fprintf(stderr, "cannot read %s: %s\n", path, png.message);
    std::exit(2);
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 0, last = 479, arg = 1;
  const bool rows = argc > 3 && std::string(argv[1]) == "--rows";
  if (rows) {
    first = std::atoi(argv[2]);
    last = std::atoi(argv[3]);
    arg = 4;
  }
  if (argc - arg < 6) {
    std::fputs("usage: steady_pixels [--rows FIRST LAST] CAPTURE X Y SCALE SHOT SHOT...\n", stderr);
    return 2;
  }
  const Image capture = read(argv[arg]);
  const int left = std::atoi(argv[arg + 1]), top = std::atoi(argv[arg + 2]);
  const int scale = std::atoi(argv[arg + 3]);
  std::vector<Image> shots;
  for (int i = arg + 4; i < argc; ++i) shots.push_back(read(argv[i]));
  const int width = shots[0].width, height = shots[0].height;

  long steady = 0, wrong = 0;
  auto report = [&](int x, int y, uint32_t want, uint32_t got) {
    if (++wrong <= 5)
      std::printf("capture (%d, %d) is #%06x, not #%06x\n", x, y, static_cast<unsigned>(got),
                  static_cast<unsigned>(want));
  };
  for (int y = first; y <= last; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t colour = shots[0].at(x, y);
      bool same = true;
      for (const Image& shot : shots) same = same && shot.at(x, y) == colour;
      if (!same) continue;
      ++steady;
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx) {
          const int cx = left + x * scale + dx, cy = top + y * scale + dy;
          if (cx < 0 || cy < 0 || cx >= capture.width || cy >= capture.height) {
            std::printf("the picture runs past the capture's %d x %d\n", capture.width,
                        capture.height);
            return 1;
          }
          if (capture.at(cx, cy) != colour) report(cx, cy, colour, capture.at(cx, cy));
        }
    }
  if (!rows)
    for (int y = 0; y < capture.height; ++y)
      for (int x = 0; x < capture.width; ++x) {
        const bool inside =
            x >= left && x < left + width * scale && y >= top && y < top + height * scale;
        if (!inside && capture.at(x, y) != 0) report(x, y, 0, capture.at(x, y));
      }
  std::printf("%ld steady pixels compared, %ld capture pixels wrong\n", steady, wrong);
  return wrong == 0 && steady > 0 ? 0 : 1;
}
