// Renders what a terminal of 80 x 30 shows of a screen, as a 640 x 480 PNG:
// the screen (a screenshot of the headless host, so that the picture is the
// same on every run) goes through the terminal host's own frame writer, in
// UTF-8 and 24-bit colour, and its bytes are played on a small terminal:
// each cell 8 x 16 pixels, characters in the program's font, block
// characters as their quarters, line characters one pixel thick. It plays
// the sequences the frame writes (cursor moves, clears, colours in any of
// the host's forms, UTF-8) and ignores the others, so the picture shows the
// terminal's bytes, not the screen they came from.
// With --pane it renders a capture of a terminal of any size instead (tmux's
// capture-pane -p -e), each cell 8 x 16 pixels, to look at beside the
// screenshot.
//
// usage: terminal_capture SCREENSHOT.png OUTPUT.png
//        terminal_capture --pane CAPTURE COLUMNS ROWS OUTPUT.png
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "hosts/shared/png_file.h"
#include "hosts/terminal/terminal_cells.h"
#include "hosts/terminal/terminal_frame.h"
#include "platform/font.h"
#include "platform/screen.h"
#include "support/png_read.h"

namespace {

using namespace dc;

struct Cell {
  std::string text = " ";
  uint8_t foreground = 7, background = 0;
};

// The colour index a colour of the terminal stands for.
struct Colours {
  std::array<int, 256> from256{};
  Colours() {
    from256.fill(-1);
    for (uint8_t c = 0; c < 16; ++c) {
      from256[standardColour(c)] = c;
      from256[colour256(c)] = c;
    }
  }
  int rgb(int r, int g, int b) const {
    for (int c = 0; c < 16; ++c)
      if (palette[c].r == r && palette[c].g == g && palette[c].b == b) return c;
    return -1;
  }
};

// The pixels of a line character's cell that show its foreground: the
// eighths at the edges two rows or one column, the box-drawing lines one
// pixel through the middle, each arm from the middle to the edge.
bool lineInk(LineMark mark, int x, int y) {
  constexpr int midX = cellWidth / 2, midY = cellHeight / 2;
  int arms = 0;  // 1 left, 2 right, 4 up, 8 down
  switch (mark) {
    case LineMark::upperEighth: return y < cellHeight / 8;
    case LineMark::lowerEighth: return y >= cellHeight - cellHeight / 8;
    case LineMark::leftEighth: return x < cellWidth / 8;
    case LineMark::rightEighth: return x >= cellWidth - cellWidth / 8;
    case LineMark::across: arms = 1 | 2; break;
    case LineMark::down: arms = 4 | 8; break;
    case LineMark::downRight: arms = 2 | 8; break;
    case LineMark::downLeft: arms = 1 | 8; break;
    case LineMark::upRight: arms = 2 | 4; break;
    case LineMark::upLeft: arms = 1 | 4; break;
    case LineMark::upDownRight: arms = 2 | 4 | 8; break;
    case LineMark::upDownLeft: arms = 1 | 4 | 8; break;
    case LineMark::leftRightDown: arms = 1 | 2 | 8; break;
    case LineMark::leftRightUp: arms = 1 | 2 | 4; break;
    case LineMark::crossing: arms = 15; break;
  }
  if (y == midY && ((arms & 1 && x <= midX) || (arms & 2 && x >= midX))) return true;
  return x == midX && ((arms & 4 && y <= midY) || (arms & 8 && y >= midY));
}

class Terminal {
 public:
  Terminal(int columns, int rows)
      : rows(rows), columns(columns), cells_(static_cast<size_t>(rows * columns)) {}
  // A capture's lines end in a line feed alone.
  bool feedIsNewLine = false;

  void play(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        size_t end = i + 2;
        while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e)) ++end;
        if (end == bytes.size()) break;
        control(bytes.substr(i + 2, end - i - 2), bytes[end]);
        i = end + 1;
      } else if (byte == '\r') {
        column_ = 0;
        ++i;
      } else if (byte == '\n') {
        row_ = std::min(row_ + 1, rows - 1);
        if (feedIsNewLine) column_ = 0;
        ++i;
      } else if (byte < 0x20 || byte == 0x7f || byte == 0x1b) {
        ++i;
      } else {
        const size_t length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc0 ? 2 : 1;
        put(bytes.substr(i, length));
        i += length;
      }
    }
  }

  // The cells drawn as the font, the quarters and the lines draw them, into
  // pixels of 8 x 16 a cell.
  std::vector<uint8_t> render() const {
    std::vector<uint8_t> pixels(static_cast<size_t>(rows * cellHeight * columns * cellWidth));
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column) {
        const Cell& cell = cells_[static_cast<size_t>(row * columns + column)];
        const int quarters = quartersOf(cell.text);
        const int mark = markOf(cell.text);
        const Glyph& glyph = glyphFor(cell.text.size() == 1 ? cell.text[0] : ' ');
        for (int y = 0; y < cellHeight; ++y)
          for (int x = 0; x < cellWidth; ++x) {
            const int quarter = (y / (cellHeight / 2)) * 2 + x / (cellWidth / 2);
            const bool ink = quarters >= 0 ? (quarters >> quarter & 1) != 0
                             : mark >= 0   ? lineInk(static_cast<LineMark>(mark), x, y)
                                           : (glyph[static_cast<size_t>(y)] & (0x80 >> x)) != 0;
            pixels[static_cast<size_t>((row * cellHeight + y) * columns * cellWidth +
                                       column * cellWidth + x)] =
                ink ? cell.foreground : cell.background;
          }
      }
    return pixels;
  }

  const int rows, columns;

 private:
  static int quartersOf(const std::string& text) {
    for (int q = 1; q < 16; ++q)
      if (text == cellText({TerminalCell::blocks, static_cast<uint8_t>(q), 0, 0})) return q;
    return -1;
  }
  static int markOf(const std::string& text) {
    for (int m = 0; m <= static_cast<int>(LineMark::crossing); ++m)
      if (text == cellText({TerminalCell::line, 0, 0, 0, static_cast<LineMark>(m)})) return m;
    return -1;
  }

  void put(const std::string& text) {
    if (row_ < rows && column_ < columns)
      cells_[static_cast<size_t>(row_ * columns + column_)] = {text, foreground_, background_};
    if (column_ < columns - 1) ++column_;  // autowrap off
  }

  void control(const std::string& parameters, char final) {
    if (!parameters.empty() && parameters[0] == '?') return;  // modes
    std::vector<int> n;
    for (size_t start = 0; start <= parameters.size();) {
      const size_t end = std::min(parameters.find(';', start), parameters.size());
      n.push_back(end > start ? std::atoi(parameters.substr(start, end - start).c_str()) : 0);
      start = end + 1;
    }
    switch (final) {
      case 'H':
        row_ = std::clamp(n[0], 1, rows) - 1;
        column_ = std::clamp(n.size() > 1 ? n[1] : 1, 1, columns) - 1;
        break;
      case 'C': column_ = std::min(column_ + std::max(n[0], 1), columns - 1); break;
      case 'J':
        for (Cell& cell : cells_) cell = {" ", foreground_, background_};
        break;
      case 'm': rendition(n); break;
      default: break;
    }
  }

  void rendition(const std::vector<int>& n) {
    for (size_t i = 0; i < n.size(); ++i) {
      const int p = n[i];
      int colour = -1;
      const bool fore = (p >= 30 && p <= 38) || (p >= 90 && p <= 97);
      if (p == 0) {
        foreground_ = 7;
        background_ = 0;
      } else if ((p == 38 || p == 48) && i + 2 < n.size() && n[i + 1] == 5) {
        colour = colours_.from256[static_cast<size_t>(std::clamp(n[i + 2], 0, 255))];
        i += 2;
      } else if ((p == 38 || p == 48) && i + 4 < n.size() && n[i + 1] == 2) {
        colour = colours_.rgb(n[i + 2], n[i + 3], n[i + 4]);
        i += 4;
      } else if ((p >= 30 && p <= 37) || (p >= 40 && p <= 47)) {
        colour = colours_.from256[static_cast<size_t>(p % 10)];
      } else if ((p >= 90 && p <= 97) || (p >= 100 && p <= 107)) {
        colour = colours_.from256[static_cast<size_t>(p % 10 + 8)];
      }
      if (colour < 0) continue;
      (fore ? foreground_ : background_) = static_cast<uint8_t>(colour);
    }
  }

  Colours colours_;
  std::vector<Cell> cells_;
  int row_ = 0, column_ = 0;
  uint8_t foreground_ = 7, background_ = 0;
};

}  // namespace

// Writes indexed pixels of any size as a PNG, through ImageMagick's
// reading of a plain PPM: the program's PNG writer takes the screen alone.
bool writePicture(const std::vector<uint8_t>& pixels, int width, int height,
                  const std::string& path) {
  const std::string ppm = path + ".ppm";
  FILE* file = std::fopen(ppm.c_str(), "wb");
  if (!file) return false;
  std::fprintf(file, "P6\n%d %d\n255\n", width, height);
  for (uint8_t index : pixels) {
    const dc::Rgb& rgb = dc::palette[index & 0x0f];
    const unsigned char bytes[3] = {rgb.r, rgb.g, rgb.b};
    std::fwrite(bytes, 1, 3, file);
  }
  std::fclose(file);
  const std::string command = "convert-im6.q16 '" + ppm + "' '" + path + "'";
  const bool done = std::system(command.c_str()) == 0;
  std::remove(ppm.c_str());
  return done;
}

int main(int argc, char** argv) {
  if (argc == 6 && std::string(argv[1]) == "--pane") {
    FILE* file = std::fopen(argv[2], "rb");
    if (!file) return 1;
    std::string bytes;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
    std::fclose(file);
    Terminal terminal(std::atoi(argv[3]), std::atoi(argv[4]));
    terminal.feedIsNewLine = true;
    terminal.play(bytes);
    return writePicture(terminal.render(), terminal.columns * dc::cellWidth,
                        terminal.rows * dc::cellHeight, argv[5])
               ? 0
               : 1;
  }
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: terminal_capture SCREENSHOT.png OUTPUT.png\n"
                 "       terminal_capture --pane CAPTURE COLUMNS ROWS OUTPUT.png\n");
    return 2;
  }
  const auto image = dc::test::readIndexedPng(argv[1]);
  if (!image || image->width != dc::screenWidth || image->height != dc::screenHeight) {
    std::fprintf(stderr, "terminal_capture: cannot read %s as a screenshot\n", argv[1]);
    return 1;
  }
  auto screen = std::make_unique<dc::Screen>();
  for (int y = 0; y < dc::screenHeight; ++y)
    for (int x = 0; x < dc::screenWidth; ++x)
      screen->rowForWrite(y)[x] = static_cast<uint8_t>(image->at(x, y));
  std::string bytes;
  dc::TerminalFrame({dc::ColourMode::TrueColour, true}).redraw(*screen, bytes);
  Terminal terminal(dc::textColumns, dc::textRows);
  terminal.play(bytes);
  const std::vector<uint8_t> pixels = terminal.render();
  for (int y = 0; y < dc::screenHeight; ++y)
    std::copy_n(pixels.begin() + y * dc::screenWidth, dc::screenWidth, screen->rowForWrite(y));
  std::string error;
  if (!dc::writeScreenPng(*screen, argv[2], error)) {
    std::fprintf(stderr, "terminal_capture: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
