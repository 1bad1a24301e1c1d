#include "hosts/terminal/terminal_sixel.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>

namespace dc {

namespace {

constexpr int bandHeight = 6;

int percent(uint8_t value) { return (value * 100 + 127) / 255; }

void appendNumber(int value, std::string& out) { out += std::to_string(value); }

// `count` sixels of one value, run-length coded where that is shorter.
void appendRun(char sixel, int count, std::string& out) {
  if (count > 3) {
    out += '!';
    appendNumber(count, out);
    out += sixel;
  } else {
    out.append(static_cast<size_t>(count), sixel);
  }
}

}  // namespace

void appendSixel(const Screen& screen, int scale, ImageRect rect, std::string& out) {
  // The screen's colour index of each terminal pixel column of the rectangle.
  auto screenX = [&](int column) { return (rect.x + column) / scale; };
  std::bitset<16> used;
  for (int y = rect.y / scale; y <= (rect.y + rect.height - 1) / scale; ++y)
    for (int x = rect.x / scale; x <= (rect.x + rect.width - 1) / scale; ++x)
      used.set(screen.pixel(x, y));
  // P1 9: square pixels; P2 1: pixels no colour is given for keep what
  // they show.
  out += "\x1bP9;1;0q\"1;1;";
  appendNumber(rect.width, out);
  out += ';';
  appendNumber(rect.height, out);
  for (int c = 0; c < 16; ++c) {
    if (!used[static_cast<size_t>(c)]) continue;
    const Rgb rgb = palette[static_cast<size_t>(c)];
    out += '#';
    appendNumber(c, out);
    out += ";2;";
    appendNumber(percent(rgb.r), out);
    out += ';';
    appendNumber(percent(rgb.g), out);
    out += ';';
    appendNumber(percent(rgb.b), out);
  }
  for (int top = 0; top < rect.height; top += bandHeight) {
    if (top > 0) out += '-';
    const int rows = std::min(bandHeight, rect.height - top);
    // The screen rows of the band's six terminal rows.
    std::array<const uint8_t*, bandHeight> source{};
    std::bitset<16> inBand;
    for (int r = 0; r < rows; ++r) {
      source[static_cast<size_t>(r)] = screen.row((rect.y + top + r) / scale);
      for (int column = 0; column < rect.width; ++column)
        inBand.set(source[static_cast<size_t>(r)][screenX(column)]);
    }
    bool firstColour = true;
    for (int c = 0; c < 16; ++c) {
      if (!inBand[static_cast<size_t>(c)]) continue;
      if (!firstColour) out += '$';
      firstColour = false;
      out += '#';
      appendNumber(c, out);
      char run = 0;
      int count = 0, blanks = 0;
      for (int column = 0; column < rect.width; ++column) {
        const int sx = screenX(column);
        int bits = 0;
        for (int r = 0; r < rows; ++r)
          if (source[static_cast<size_t>(r)][sx] == c) bits |= 1 << r;
        const char sixel = static_cast<char>('?' + bits);
        if (sixel == run) {
          ++count;
          continue;
        }
        if (count > 0) {
          // Blanks at the end of a colour's line are left out.
          if (run == '?') {
            blanks = count;
          } else {
            if (blanks > 0) appendRun('?', blanks, out);
            blanks = 0;
            appendRun(run, count, out);
          }
        }
        run = sixel;
        count = 1;
      }
      if (run != '?') {
        if (blanks > 0) appendRun('?', blanks, out);
        appendRun(run, count, out);
      }
    }
  }
  out += "\x1b\\";
}

}  // namespace dc
