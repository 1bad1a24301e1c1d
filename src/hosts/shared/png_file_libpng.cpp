/*
 * Writes a screen as a palette PNG through libpng, whose errors come back by a long jump instead
 * of a return value. Each way out passes the file to discardOutputFile or closeOutputFile, so the
 * caller must not use it afterwards.
 */
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "hosts/shared/png_file.h"
#include "platform/message_text.h"

namespace dc {

namespace {

// The system's reason as a write failed (a full disk), kept for our own
// message: libpng's handler would print its own words on stderr.
thread_local int writeFailure = 0;

// libpng requires that an error handler does not return. errno is saved first, before the clean-up
// after the jump can change it.
[[noreturn]] void failQuietly(png_structp png, png_const_charp) {
  writeFailure = errno;
  png_longjmp(png, 1);
}

}  // namespace

bool writeScreenPng(const Screen& screen, std::FILE* file, const std::string& path,
                    std::string& error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    discardOutputFile(file, path);
    error = printable(path) + ": out of memory";
    return false;
  }
  writeFailure = 0;
  // A failure in a libpng call below resumes here with a non-zero value; png and info are not
  // reassigned before the last write, so both can still be freed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    discardOutputFile(file, path);
    error = printable(path) + ": " + std::strerror(writeFailure != 0 ? writeFailure : EIO);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, screenWidth, screenHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
  png_set_PLTE(png, info, colours, 16);
  png_write_info(png, info);
  for (int y = 0; y < screenHeight; ++y) png_write_row(png, const_cast<png_bytep>(screen.row(y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return closeOutputFile(file, path, error);
}

}  // namespace dc
