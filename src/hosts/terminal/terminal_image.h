#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "hosts/terminal/terminal_picture.h"
#include "platform/screen.h"

namespace dc {

// Keeps what the terminal shows of the screen as an image and writes the
// bytes that bring it up to date: only the pieces whose pixels changed.
// Kitty gets pieces of 4 x 1 text cells of the screen, each an image of its
// own id shown in place of the one before; sixel gets, for each run of
// terminal rows that changed, the band of them across the columns that
// changed.
class TerminalImage {
 public:
  static constexpr int pieceWidth = 32, pieceHeight = 16;  // kitty's, in screen pixels

  TerminalImage(PictureKind kind, ImagePlace place) : kind_(kind), place_(place) {}
  PictureKind kind() const { return kind_; }
  const ImagePlace& place() const { return place_; }

  // Appends to `out` what changed in the band of rows; everything after a
  // forget().
  void update(const Screen& screen, DirtyBand band, std::string& out);
  // The terminal no longer shows what was sent: the next update clears it
  // and sends the whole screen.
  void forget() { stale_ = true; }
  bool stale() const { return stale_; }

 private:
  void moveTo(int pixelRow, int pixelColumn, std::string& out) const;
  void sendKitty(const Screen& screen, DirtyBand band, std::string& out) const;
  void sendSixel(const Screen& screen, DirtyBand band, std::string& out) const;

  PictureKind kind_;
  ImagePlace place_;
  std::array<std::array<uint8_t, screenWidth>, screenHeight> shown_{};
  bool stale_ = true;
};

}  // namespace dc
