/*
 * Settles how the terminal shows the screen and where an image of it stands. asksTerminal tells
 * from the environment whether questions are worth sending, pictureFor turns the option and the
 * answers into a kind, and placeImage works out the scale and the cell for that kind.
 */
#include "hosts/terminal/terminal_picture.h"

#include <algorithm>
#include <string>

#include "platform/screen.h"

namespace dc {

std::optional<PictureKind> pictureKindNamed(std::string_view name) {
  if (name == "cells") return PictureKind::Cells;
  if (name == "sixel") return PictureKind::Sixel;
  if (name == "kitty") return PictureKind::Kitty;
  return std::nullopt;
}

bool asksTerminal(const Environment& environment) {
  const char* tmux = environment("TMUX");
  const char* screen = environment("STY");
  // A variable that is set but empty counts as unset.
  if ((tmux && *tmux) || (screen && *screen)) return false;
  const char* term = environment("TERM");
  if (!term || !*term) return false;
  const std::string_view name(term);
  return !(name == "dumb" || name == "linux" || name.starts_with("screen") ||
           name.starts_with("tmux"));
}

PictureKind pictureFor(std::optional<PictureKind> asked, const TerminalReplies& replies) {
  if (asked) return *asked;
  if (replies.kitty) return PictureKind::Kitty;
  if (replies.sixel) return PictureKind::Sixel;
  return PictureKind::Cells;
}

std::optional<ImagePlace> placeImage(PictureKind kind, int columns, int rows, int cellWidth,
                                     int cellHeight) {
  // A cell larger than this is no terminal's: an answer not to be trusted.
  constexpr int largestCell = 1024;
  // Sizes not told are 0 and have to stop here, as they are divisors below.
  if (kind == PictureKind::Cells || cellWidth <= 0 || cellHeight <= 0 ||
      cellWidth > largestCell || cellHeight > largestCell)
    return std::nullopt;
  const int usableRows = kind == PictureKind::Sixel ? rows - 1 : rows;
  const int width = columns * cellWidth, height = usableRows * cellHeight;
  // Whole division rounds down, so room for 2.9 screens across and 3.4 down gives scale 2.
  const int scale = std::min({width / screenWidth, height / screenHeight, largestScale});
  if (scale < 1) return std::nullopt;
  ImagePlace place{scale, 0, 0, cellWidth, cellHeight};
  // Rounded down to a whole cell: 50 spare pixels and cells 8 wide give column 3, with 24 pixels
  // on the left and 26 on the right.
  place.column = (width - screenWidth * scale) / 2 / cellWidth;
  place.row = (height - screenHeight * scale) / 2 / cellHeight;
  return place;
}

}  // namespace dc
