/*
 * Brings a terminal's picture up to date by comparing the screen with shown_, the copy of the
 * pixels last sent. An update of a stale picture widens the band to the whole screen; the band
 * then goes to the Kitty or the sixel sender and is copied into shown_ afterwards. The senders
 * only append escape sequences to the caller's string.
 */
#include "hosts/terminal/terminal_image.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "hosts/terminal/terminal_kitty.h"
#include "hosts/terminal/terminal_sixel.h"

namespace dc {

namespace {

// Kitty's ids for the pieces, above those a program would start from.
constexpr uint32_t firstPieceId = 0x44430000;

}  // namespace

// The cursor to the cell that holds the image's pixel (`pixelColumn`,
// `pixelRow`), counted from the image's top left.
void TerminalImage::moveTo(int pixelRow, int pixelColumn, std::string& out) const {
  // Terminal rows and columns count from 1, hence the + 1: with place_.row 2 and cells 20 pixels
  // high, pixel row 45 gives 2 + 2 + 1 = 5.
  out += "\x1b[" + std::to_string(place_.row + pixelRow / place_.cellHeight + 1) + ';' +
         std::to_string(place_.column + pixelColumn / place_.cellWidth + 1) + 'H';
}

void TerminalImage::update(const Screen& screen, DirtyBand band, std::string& out) {
  if (stale_) {
    // The rest of the terminal black, as around the cells.
    out += "\x1b[0;40m\x1b[H\x1b[2J";
    if (kind_ == PictureKind::Kitty) out += kittyDeleteAll;
    band = {0, screenHeight - 1};
    for (auto& row : shown_) row.fill(0xff);  // no colour: every piece differs
    stale_ = false;
  }
  if (band.empty()) return;
  band.top = std::max(band.top, 0);
  band.bottom = std::min(band.bottom, screenHeight - 1);
  if (kind_ == PictureKind::Kitty) {
    sendKitty(screen, band, out);
  } else {
    sendSixel(screen, band, out);
  }
  // Copied only after sending, since both senders find the changes by comparing with shown_.
  for (int y = band.top; y <= band.bottom; ++y)
    std::memcpy(shown_[static_cast<size_t>(y)].data(), screen.row(y), screenWidth);
}

void TerminalImage::sendKitty(const Screen& screen, DirtyBand band, std::string& out) const {
  const int k = place_.scale;
  constexpr int across = screenWidth / pieceWidth;
  // Pieces lie on a fixed grid, so the band's top is rounded down to a piece's edge: 20 becomes
  // 16.
  for (int top = band.top / pieceHeight * pieceHeight; top <= band.bottom; top += pieceHeight) {
    for (int left = 0; left < screenWidth; left += pieceWidth) {
      bool changed = false;
      for (int y = top; y < top + pieceHeight && !changed; ++y)
        changed = std::memcmp(screen.row(y) + left, shown_[static_cast<size_t>(y)].data() + left,
                              pieceWidth) != 0;
      if (!changed) continue;
      const ImageRect rect{left * k, top * k, pieceWidth * k, pieceHeight * k};
      moveTo(rect.y, rect.x, out);
      // The id depends only on the piece's place, so a later image of the same piece reuses it.
      const auto id =
          firstPieceId + static_cast<uint32_t>((top / pieceHeight) * across + left / pieceWidth);
      // The cursor reaches whole cells only; the remainders carry the rest. At scale 1 with cells
      // 10 wide, x = 32 is column 3 and offset 2.
      appendKittyImage(screen, k, rect, id, rect.x % place_.cellWidth,
                       rect.y % place_.cellHeight, out);
    }
  }
}

void TerminalImage::sendSixel(const Screen& screen, DirtyBand band, std::string& out) const {
  const int k = place_.scale, cw = place_.cellWidth, ch = place_.cellHeight;
  const int width = screenWidth * k, height = screenHeight * k;
  const int cellRows = (height + ch - 1) / ch;
  // The screen columns that changed under each terminal row of cells.
  std::vector<int> first(static_cast<size_t>(cellRows), screenWidth), last(first.size(), -1);
  for (int y = band.top; y <= band.bottom; ++y) {
    const uint8_t* now = screen.row(y);
    const uint8_t* before = shown_[static_cast<size_t>(y)].data();
    int x0 = 0, x1 = screenWidth - 1;
    while (x0 < screenWidth && now[x0] == before[x0]) ++x0;
    if (x0 == screenWidth) continue;
    while (now[x1] == before[x1]) --x1;
    // A scaled screen row can straddle terminal rows: at scale 3 with cells 20 high, y = 6 covers
    // pixels 18 to 20 and marks rows 0 and 1.
    for (int r = y * k / ch; r <= ((y + 1) * k - 1) / ch; ++r) {
      first[static_cast<size_t>(r)] = std::min(first[static_cast<size_t>(r)], x0);
      last[static_cast<size_t>(r)] = std::max(last[static_cast<size_t>(r)], x1);
    }
  }
  for (int r0 = 0; r0 < cellRows;) {
    if (last[static_cast<size_t>(r0)] < 0) {
      ++r0;
      continue;
    }
    int r1 = r0, x0 = screenWidth, x1 = -1;
    while (r1 < cellRows && last[static_cast<size_t>(r1)] >= 0) {
      x0 = std::min(x0, first[static_cast<size_t>(r1)]);
      x1 = std::max(x1, last[static_cast<size_t>(r1)]);
      ++r1;
    }
    // Widened to whole cells, as the band must start where the cursor can stand: at scale 2 with
    // cells 10 wide, columns 7 to 12 become pixels 10 up to 30.
    const int left = x0 * k / cw * cw;
    const int right = std::min(((x1 + 1) * k - 1) / cw * cw + cw, width);
    const int top = r0 * ch;
    const int bottom = std::min(r1 * ch, height);
    moveTo(top, left, out);
    appendSixel(screen, k, {left, top, right - left, bottom - top}, out);
    r0 = r1;
  }
}

}  // namespace dc
