#pragma once
#include <string>
#include <vector>

namespace dc {

// Text wrapped into lines of at most `width` characters: at blanks, a size
// such as "80 x 30" kept on one line, and a word longer than a line cut.
std::vector<std::string> wrapText(const std::string& text, int width);

// What a terminal of `columns` x `rows`, smaller than the screen, shows: the
// size needed and the size it has, wrapped to its width, lines apart by
// CR LF. The longest wording that fits its rows with no word cut, down to
// the size needed alone ("80 x 30"); nothing where none fits.
std::string tooSmallMessage(int columns, int rows);

}  // namespace dc
