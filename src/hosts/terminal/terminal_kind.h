#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/terminal/terminal_cells.h"

namespace dc {

// What the terminfo entry of a terminal says about colours.
struct TerminfoColours {
  int colours = -1;     // the "colors" number; -1 when the entry has none
  bool direct = false;  // 24-bit colour: the RGB or Tc flag, or 2^24 colours
};

// Reads a compiled terminfo entry (both the 16-bit and the 32-bit number
// formats, with ncurses' extended flags). Nothing when the bytes are not one.
std::optional<TerminfoColours> parseTerminfo(std::string_view bytes);

// The environment's value of a name, nullptr when unset.
using Environment = std::function<const char*(const char*)>;

// Finds and reads the entry of a terminal name where ncurses looks:
// $TERMINFO, ~/.terminfo, $TERMINFO_DIRS, /etc/terminfo, /lib/terminfo,
// /usr/share/terminfo. A name that could lead out of those folders is not
// looked up, and what is no regular file of an entry's size there is passed
// over as no entry.
std::optional<TerminfoColours> findTerminfo(std::string_view term, const Environment& environment);

// The kind of the terminal the clock runs in: ASCII alone unless the locale
// (LC_ALL, LC_CTYPE, LANG, the first set) is UTF-8; no colours with NO_COLOR,
// without a TERM, for "dumb" or where terminfo gives fewer than 8; 24-bit
// colour where COLORTERM or terminfo says so; 256 colours where terminfo has
// them (or, without an entry, the name says so); else the 16 standard ones.
// `colours`, when given, overrides the colours found.
TerminalKind terminalKindFor(const Environment& environment, std::optional<ColourMode> colours);

// The value of --terminal-colours: "none", "16", "256", "truecolor".
std::optional<ColourMode> colourModeNamed(std::string_view name);

}  // namespace dc
