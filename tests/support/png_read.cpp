/*
 * Loads a palette PNG through libpng into one byte per pixel and a list of packed colours. A file
 * that cannot be opened, has another colour type or makes libpng fail gives nullopt. Failures
 * after the setjmp share one exit, which frees the libpng structures and closes the file.
 */
#include "support/png_read.h"

#include <png.h>

#include <cstdio>

namespace dc::test {

std::optional<IndexedImage> readIndexedPng(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  IndexedImage image;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return std::nullopt;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) longjmp(png_jmpbuf(png), 1);
  // Spreads 1, 2 and 4 bit pixels over whole bytes, as the buffer of width times height needs; it
  // must be set before rows are read.
  png_set_packing(png);
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  png_colorp colours = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &colours, &count);
  // Red 255, green 128 and blue 0 become 0xFF8000.
  for (int i = 0; i < count; ++i)
    image.palette.push_back((colours[i].red << 16) | (colours[i].green << 8) | colours[i].blue);
  image.indices.resize(static_cast<size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y)
    png_read_row(png, image.indices.data() + static_cast<size_t>(y) * image.width, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return image;
}

}  // namespace dc::test
