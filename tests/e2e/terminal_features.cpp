// Holds what a terminal shows (tmux's capture-pane -p -e of a pane of 80 x
// 30, or of 80 k x 30 k with --scale k, in 24-bit colour) against the
// window's picture of the same moment (a screenshot PNG): every feature of
// the picture, a connected area of one colour of at least 8 pixels (of black
// at most 4000, which leaves out the background, and no straight line one
// pixel thick), has to show in the terminal as that colour in a quarter, a line
// character or a character overlapping it (the characters of a run of text
// standing for the cells the run covers). Prints each feature lost and ends
// with status 1 when one is. An upright block of one colour (a bar of the
// chart: a filled rectangle taller than a screen cell and no wider) has to
// show from its top to its bottom within half a terminal cell. In the
// rectangle given with --lines, a colour that has only pixels of lines one
// pixel thick in a terminal cell may show there in one quarter at most.
//
// The year marker blinks every tick, and the capture and the screenshot may
// be a tick apart: its column is left out. So are the features of the
// rectangles given as x0,y0,x1,y1 after the files, which are only counted.
//
// usage: terminal_features CAPTURE SCREENSHOT.png [--scale k] [--lines x0,y0,x1,y1]
//                          [x0,y0,x1,y1]...
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hosts/terminal/terminal_cells.h"
#include "support/png_read.h"

namespace {

using namespace dc;

struct Rect {
  int x0, y0, x1, y1;
  bool holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};
constexpr Rect yearMarker{185, 0, 190, 427};

// A cell as tmux shows it: the colour each of its quarters shows, and for a
// character or a line the character's colour.
struct Shown {
  std::array<int, 4> quarters{0, 0, 0, 0};
  int character = -1;
  std::string text = " ";
};

int paletteIndex(int r, int g, int b) {
  for (int c = 0; c < 16; ++c)
    if (palette[c].r == r && palette[c].g == g && palette[c].b == b) return c;
  return -1;
}

int quartersOf(const std::string& text) {
  for (int q = 0; q < 16; ++q)
    if (text == cellText({TerminalCell::blocks, static_cast<uint8_t>(q), 0, 0})) return q;
  return -1;
}

// The capture's lines: text with select-graphic-rendition sequences.
std::vector<Shown> readCapture(const std::string& bytes, int rows, int columns) {
  std::vector<Shown> cells(static_cast<size_t>(rows * columns));
  int row = 0, column = 0, foreground = 7, background = 0;
  for (size_t i = 0; i < bytes.size() && row < rows;) {
    if (bytes[i] == '\n') {
      ++row;
      column = 0;
      ++i;
      continue;
    }
    if (bytes[i] == '\x1b') {
      const size_t end = bytes.find('m', i);
      if (end == std::string::npos) break;
      std::vector<int> n;
      std::string parameters = bytes.substr(i + 2, end - i - 2);
      for (size_t at = 0; at <= parameters.size();) {
        const size_t semi = std::min(parameters.find(';', at), parameters.size());
        n.push_back(semi > at ? std::stoi(parameters.substr(at, semi - at)) : 0);
        at = semi + 1;
      }
      for (size_t k = 0; k < n.size(); ++k) {
        if (n[k] == 0) foreground = 7, background = 0;
        if (n[k] == 39) foreground = 7;
        if (n[k] == 49) background = 0;
        if ((n[k] == 38 || n[k] == 48) && k + 4 < n.size() && n[k + 1] == 2) {
          (n[k] == 38 ? foreground : background) = paletteIndex(n[k + 2], n[k + 3], n[k + 4]);
          k += 4;
        }
      }
      i = end + 1;
      continue;
    }
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
    const std::string text = bytes.substr(i, length);
    i += length;
    if (column >= columns) continue;
    Shown& cell = cells[static_cast<size_t>(row * columns + column++)];
    cell.text = text;
    const int quarters = quartersOf(text);
    if (quarters >= 0) {
      for (int q = 0; q < 4; ++q) cell.quarters[q] = (quarters >> q & 1) ? foreground : background;
    } else {
      cell.quarters.fill(background);
      cell.character = foreground;
    }
  }
  return cells;
}

// The colour of the character that stands for each screen cell: the runs
// of characters (words a blank apart) of each terminal row, in the middle
// of the cells they cover, mapped back to those cells.
std::vector<int> textColours(const std::vector<Shown>& cells, int scale) {
  const int columns = textColumns * scale;
  std::vector<int> colours(textRows * textColumns, -1);
  const auto isCharacter = [&](int row, int column) {
    if (column >= columns) return false;
    const Shown& cell = cells[static_cast<size_t>(row * columns + column)];
    return cell.text.size() == 1 && cell.text != " ";
  };
  for (int row = 0; row < textRows * scale; ++row)
    for (int start = 0; start < columns;) {
      if (!isCharacter(row, start)) {
        ++start;
        continue;
      }
      int end = start + 1;
      while (isCharacter(row, end) || (isCharacter(row, end + 1) &&
                                       cells[static_cast<size_t>(row * columns + end)].text == " "))
        ++end;
      const int length = end - start, first = start - length * (scale - 1) / 2;
      for (int i = 0; i < length && first >= 0; ++i)
        if (isCharacter(row, start + i) && first % scale == 0 && first / scale + i < textColumns)
          colours[static_cast<size_t>(row / scale * textColumns + first / scale + i)] =
              cells[static_cast<size_t>(row * columns + start + i)].character;
      start = end;
    }
  return colours;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: terminal_features CAPTURE SCREENSHOT.png [--scale k] "
                 "[--lines x0,y0,x1,y1] [x0,y0,x1,y1]...\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const auto image = dc::test::readIndexedPng(argv[2]);
  if (!file || !image || image->width != screenWidth || image->height != screenHeight) {
    std::fprintf(stderr, "terminal_features: cannot read %s or %s\n", argv[1], argv[2]);
    return 2;
  }
  std::vector<Rect> counted;
  int scale = 1;
  std::optional<Rect> lines;
  for (int i = 3; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--scale" && i + 1 < argc) {
      scale = std::atoi(argv[++i]);
      if (scale < 1 || scale > CellReader::largestScale) return 2;
      continue;
    }
    Rect r{};
    if (option == "--lines" && i + 1 < argc) ++i;
    if (std::sscanf(argv[i], "%d,%d,%d,%d", &r.x0, &r.y0, &r.x1, &r.y1) != 4) return 2;
    (option == "--lines" ? lines.emplace() : counted.emplace_back()) = r;
  }
  const int columns = textColumns * scale;
  const std::vector<Shown> cells = readCapture(bytes, textRows * scale, columns);
  const std::vector<int> texts = textColours(cells, scale);
  // The terminal cell that shows a pixel, and the quarter of it.
  const auto cellAt = [&](int x, int y) {
    const int column = ((x + 1) * scale - 1) / cellWidth, row = ((y + 1) * scale - 1) / cellHeight;
    const int left = column * cellWidth / scale, right = (column + 1) * cellWidth / scale;
    const int top = row * cellHeight / scale, bottom = (row + 1) * cellHeight / scale;
    const int quarter = (2 * (y - top) >= bottom - top) * 2 + (2 * (x - left) >= right - left);
    return std::pair{row * columns + column, quarter};
  };
  auto shows = [&](int x, int y, int colour) {
    const auto [at, quarter] = cellAt(x, y);
    const Shown& cell = cells[static_cast<size_t>(at)];
    return cell.character == colour || cell.quarters[static_cast<size_t>(quarter)] == colour ||
           texts[static_cast<size_t>(y / cellHeight * textColumns + x / cellWidth)] == colour;
  };
  // Each feature by a flood over its 8 neighbours.
  std::vector<int> seen(static_cast<size_t>(screenWidth * screenHeight), 0);
  int features = 0, lost = 0, countedFeatures = 0, countedLost = 0, blocks = 0, blocksOff = 0;
  for (int start = 0; start < screenWidth * screenHeight; ++start) {
    const int colour = image->indices[static_cast<size_t>(start)];
    if (seen[static_cast<size_t>(start)]) continue;
    std::vector<int> stack{start}, pixels;
    seen[static_cast<size_t>(start)] = 1;
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      pixels.push_back(p);
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = p % screenWidth + dx, y = p / screenWidth + dy;
          if (x < 0 || y < 0 || x >= screenWidth || y >= screenHeight) continue;
          const int q = y * screenWidth + x;
          if (seen[static_cast<size_t>(q)] || image->indices[static_cast<size_t>(q)] != colour)
            continue;
          seen[static_cast<size_t>(q)] = 1;
          stack.push_back(q);
        }
    }
    if (pixels.size() < 8 || (colour == 0 && pixels.size() > 4000)) continue;
    Rect box{screenWidth, screenHeight, 0, 0};
    bool kept = false, inCounted = true, inMarker = true;
    for (int p : pixels) {
      const int x = p % screenWidth, y = p / screenWidth;
      box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
      kept = kept || shows(x, y, colour);
      bool inside = false;
      for (const Rect& r : counted) inside = inside || r.holds(x, y);
      inCounted = inCounted && inside;
      inMarker = inMarker && yearMarker.holds(x, y);
    }
    const int width = box.x1 - box.x0 + 1, height = box.y1 - box.y0 + 1;
    // A black line one pixel thick across an area gives way to it.
    if (inMarker || (colour == 0 && (width == 1 || height == 1))) continue;
    if (!inCounted && static_cast<int>(pixels.size()) == width * height && height > cellHeight &&
        width <= cellWidth) {
      // Its top and bottom as the terminal shows them, from a cell above it
      // to a cell below, within half a terminal cell.
      int shownTop = screenHeight, shownBottom = -1;
      const int last = std::min(screenHeight - 1, box.y1 + cellHeight);
      for (int y = std::max(0, box.y0 - cellHeight); y <= last; ++y)
        for (int x = box.x0; x <= box.x1; ++x)
          if (shows(x, y, colour)) {
            shownTop = std::min(shownTop, y);
            shownBottom = std::max(shownBottom, y);
          }
      ++blocks;
      const double halfCell = cellHeight / 2.0 / scale;
      if (std::abs(shownTop - box.y0) > halfCell || std::abs(shownBottom - box.y1) > halfCell) {
        ++blocksOff;
        std::printf("block of colour %d in (%d, %d)-(%d, %d) shown from y %d to %d\n", colour,
                    box.x0, box.y0, box.x1, box.y1, shownTop, shownBottom);
      }
    }
    (inCounted ? countedFeatures : features) += 1;
    if (kept) continue;
    (inCounted ? countedLost : lost) += 1;
    if (!inCounted)
      std::printf("lost: colour %d, %zu pixels in (%d, %d)-(%d, %d)\n", colour, pixels.size(),
                  box.x0, box.y0, box.x1, box.y1);
  }
  // The lines one pixel thick: in each terminal cell where a colour has no
  // pixel but those of such lines, at most one quarter of it.
  int lineCells = 0, heavyCells = 0;
  if (lines) {
    const auto at = [&](int x, int y) {
      return x < 0 || y < 0 || x >= screenWidth || y >= screenHeight
                 ? -1
                 : image->indices[static_cast<size_t>(y * screenWidth + x)];
    };
    // Per terminal cell: each colour's pixels, its pixels of lines and the
    // pixels its quarters show; the pixels of each quarter.
    struct Tally {
      std::array<int, 16> pixels{}, linePixels{}, shown{};
      std::array<int, 4> quarterPixels{};
    };
    std::vector<Tally> tally(cells.size());
    for (int y = lines->y0; y <= lines->y1; ++y)
      for (int x = lines->x0; x <= lines->x1; ++x) {
        const auto [i, quarter] = cellAt(x, y);
        Tally& t = tally[static_cast<size_t>(i)];
        ++t.quarterPixels[static_cast<size_t>(quarter)];
        const int shown = cells[static_cast<size_t>(i)].quarters[static_cast<size_t>(quarter)];
        if (shown >= 0) ++t.shown[static_cast<size_t>(shown)];
        const int colour = at(x, y);
        if (colour <= 0 || yearMarker.holds(x, y)) continue;
        const bool across = at(x, y - 1) != colour && at(x, y + 1) != colour;
        const bool down = at(x - 1, y) != colour && at(x + 1, y) != colour;
        ++t.pixels[static_cast<size_t>(colour)];
        t.linePixels[static_cast<size_t>(colour)] += across || down;
      }
    // Heavier than a quarter: more pixels shown than the larger of a
    // quarter and the line itself.
    for (size_t i = 0; i < cells.size(); ++i)
      for (int colour = 1; colour < 16; ++colour) {
        const Tally& t = tally[i];
        const auto c = static_cast<size_t>(colour);
        if (t.pixels[c] < 2 || t.linePixels[c] != t.pixels[c]) continue;
        ++lineCells;
        const int quarter = *std::max_element(t.quarterPixels.begin(), t.quarterPixels.end());
        if (cells[i].character >= 0 || t.shown[c] <= std::max(quarter, t.pixels[c])) continue;
        ++heavyCells;
        std::printf("line of colour %d shown in %d pixels of the cell at row %zu, column %zu\n",
                    colour, t.shown[c], i / columns + 1, i % columns + 1);
      }
  }
  std::printf("%d of %d features kept", features - lost, features);
  if (!counted.empty())
    std::printf("; in the areas only counted %d of %d", countedFeatures - countedLost,
                countedFeatures);
  std::printf("; %d of %d upright blocks at their height", blocks - blocksOff, blocks);
  if (lines)
    std::printf("; %d of %d cells of lines no heavier than a quarter", lineCells - heavyCells,
                lineCells);
  std::printf("\n");
  return lost == 0 && blocksOff == 0 && heavyCells == 0 ? 0 : 1;
}
