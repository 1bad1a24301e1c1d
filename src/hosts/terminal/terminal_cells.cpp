#include "hosts/terminal/terminal_cells.h"

#include <array>
#include <cstring>

#include "platform/screen.h"
#include "platform/screen_text.h"

namespace dc {

namespace {

// The colour most pixels of the band hold; of equal counts the lowest index.
uint8_t mainColour(const Screen& screen, int top, int left) {
  std::array<int, 16> counts{};
  for (int y = top; y < top + cellHeight / 2; ++y) {
    const uint8_t* p = screen.row(y) + left;
    for (int x = 0; x < cellWidth; ++x) ++counts[p[x] & 0x0f];
  }
  uint8_t best = 0;
  for (uint8_t c = 1; c < 16; ++c)
    if (counts[c] > counts[best]) best = c;
  return best;
}

// The PC orders its colours blue, green, red by bits; terminals red, green,
// blue. Both keep intensity in bit 3.
constexpr std::array<uint8_t, 16> standardColours = {0, 4,  2,  6,  1, 5,  3,  7,
                                                     8, 12, 10, 14, 9, 13, 11, 15};

}  // namespace

TerminalCell terminalCell(const Screen& screen, int row, int column) {
  if (const auto glyph = cellGlyph(screen, row, column)) {
    if (glyph->code == ' ') return {' ', 0, 0};
    return {glyph->code, glyph->colour, 0};
  }
  const int top = (row - 1) * cellHeight;
  const int left = (column - 1) * cellWidth;
  const uint8_t upper = mainColour(screen, top, left);
  const uint8_t lower = mainColour(screen, top + cellHeight / 2, left);
  if (upper == lower) return {' ', lower, lower};
  return {TerminalCell::halfBlock, upper, lower};
}

std::string_view cellText(const TerminalCell& cell) {
  // The font holds printable ASCII, which is its own UTF-8.
  static constexpr char ascii[] =
      " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
      "abcdefghijklmnopqrstuvwxyz{|}~";
  const auto code = static_cast<unsigned char>(cell.code);
  if (code >= 32 && code <= 126) return {ascii + (code - 32), 1};
  return "\u2580";  // upper half block
}

ColourMode colourModeFor(const char* colorTerm) {
  if (colorTerm != nullptr &&
      (std::strcmp(colorTerm, "truecolor") == 0 || std::strcmp(colorTerm, "24bit") == 0))
    return ColourMode::TrueColour;
  return ColourMode::Standard;
}

uint8_t standardColour(uint8_t colour) { return standardColours[colour & 0x0f]; }

void appendColourParameters(std::string& out, ColourMode mode, bool foreground, uint8_t colour) {
  if (mode == ColourMode::TrueColour) {
    const Rgb& rgb = palette[colour & 0x0f];
    out += foreground ? "38;2;" : "48;2;";
    out += std::to_string(rgb.r) + ';' + std::to_string(rgb.g) + ';' + std::to_string(rgb.b);
    return;
  }
  const int standard = standardColour(colour);
  // 30..37 and 40..47 for the dark eight, 90..97 and 100..107 for the bright.
  const int base = (standard < 8 ? 30 : 90 - 8) + (foreground ? 0 : 10);
  out += std::to_string(base + standard);
}

}  // namespace dc
