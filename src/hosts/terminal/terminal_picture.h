#pragma once
#include <optional>
#include <string_view>

#include "hosts/terminal/terminal_kind.h"
#include "hosts/terminal/terminal_replies.h"

namespace dc {

// How the terminal shows the screen: as text cells, or as the screen's own
// pixels in sixel graphics or in the kitty graphics protocol.
enum class PictureKind { Cells, Sixel, Kitty };

// A value of --terminal-picture: "cells", "sixel", "kitty" (not "auto",
// which leaves it to the terminal's answers).
std::optional<PictureKind> pictureKindNamed(std::string_view name);

// True where the terminal should be asked what it shows: the choice is left
// to it, and it is neither a multiplexer that passes no images (tmux,
// screen) nor the Linux console, which shows none.
bool asksTerminal(const Environment& environment);

// The picture a terminal gets: the one asked for, else sixel or kitty
// where it said it takes them (kitty first: it is exact), else cells.
PictureKind pictureFor(std::optional<PictureKind> asked, const TerminalReplies& replies);

// Where the image stands in a terminal: each pixel of the screen `scale` x
// `scale` terminal pixels, its top left at the top left of the cell
// (`row`, `column`, from 0), in the middle of the terminal.
struct ImagePlace {
  int scale = 0;
  int row = 0;
  int column = 0;
  int cellWidth = 0;
  int cellHeight = 0;
};
// The largest whole multiple of the screen, up to `largestScale`, that fits
// `rows` x `columns` cells of `cellWidth` x `cellHeight` pixels; nothing
// where even the screen's own size does not, or the cells are beyond any
// terminal's. Sixel keeps the last row free: an image that reaches it
// would scroll the terminal.
inline constexpr int largestScale = 16;
std::optional<ImagePlace> placeImage(PictureKind kind, int columns, int rows, int cellWidth,
                                     int cellHeight);

}  // namespace dc
