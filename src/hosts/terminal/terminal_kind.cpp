/*
 * Works out what a terminal can show from its environment: whether it takes Unicode, and how many
 * colours. terminalKindFor() weighs the variables and asks findTerminfo() for the terminal's
 * entry, which searches the terminfo folders and passes each file it can read to parseTerminfo().
 * A colour mode given by the caller skips that search altogether.
 */
#include "hosts/terminal/terminal_kind.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "hosts/system/small_file.h"

namespace dc {

namespace {

constexpr int legacyMagic = 0432;  // 16-bit numbers
constexpr int wideMagic = 01036;   // 32-bit numbers
constexpr int coloursIndex = 13;   // "colors" among the standard numbers
constexpr int directColours = 1 << 24;
// ncurses makes no entry larger: anything bigger is no entry.
constexpr size_t largestEntry = 32768;

// A reader of the entry's little-endian fields that fails softly at the end.
struct Fields {
  std::string_view bytes;
  size_t at = 0;
  bool failed = false;
  // The cast to int16_t keeps the sign, so ff ff reads as -1, terminfo's mark for an absent value.
  // A failed read returns -1 too, which is why callers look at `failed`.
  int short16() {
    if (at + 2 > bytes.size()) return fail();
    const auto value = static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                            static_cast<uint8_t>(bytes[at + 1]) << 8);
    at += 2;
    return value;
  }
  int number(bool wide) {
    if (!wide) return short16();
    if (at + 4 > bytes.size()) return fail();
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    at += 4;
    return static_cast<int32_t>(value);
  }
  // Stops at the end of the bytes when asked to go past it, so `at` never exceeds their size and
  // later reads fail as well.
  void skip(size_t n) {
    if (at + n > bytes.size()) fail();
    at = std::min(at + n, bytes.size());
  }
  void align() {
    if (at % 2 != 0) skip(1);
  }
  int fail() {
    failed = true;
    return -1;
  }
};

// Ignores case and accepts both spellings, so "en_US.UTF-8" and "C.utf8" both count.
bool isUtf8(std::string_view locale) {
  std::string lower;
  for (char c : locale) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

// A variable set to nothing counts as unset.
const char* valueOf(const Environment& environment, const char* name) {
  const char* value = environment(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

std::optional<TerminfoColours> parseTerminfo(std::string_view bytes) {
  Fields f{bytes};
  // The bytes 1a 01 read as 0x011a, which is 0432; an input too short for the number gives -1 and
  // matches neither magic.
  const int magic = f.short16();
  if (magic != legacyMagic && magic != wideMagic) return std::nullopt;
  const bool wide = magic == wideMagic;
  // The declarators are evaluated from left to right, which keeps these reads in the order of the
  // header's fields.
  const int namesSize = f.short16(), bools = f.short16(), numbers = f.short16(),
            strings = f.short16(), tableSize = f.short16();
  if (f.failed || namesSize < 0 || bools < 0 || numbers < 0 || strings < 0 || tableSize < 0)
    return std::nullopt;
  TerminfoColours result;
  f.skip(static_cast<size_t>(namesSize + bools));
  // Numbers begin at an even offset, so a pad byte follows names and flags that end on an odd one:
  // 55 becomes 56.
  f.align();
  for (int i = 0; i < numbers; ++i) {
    const int value = f.number(wide);
    if (i == coloursIndex) result.colours = value;
  }
  // String offsets take two bytes each even where the numbers take four.
  f.skip(static_cast<size_t>(strings) * 2 + static_cast<size_t>(tableSize));
  if (f.failed) return std::nullopt;
  result.direct = result.colours >= directColours;
  // ncurses' extended capabilities, where the entry has them: flags, numbers
  // and strings, then the offsets of their names in the string table.
  f.align();
  // An entry may end here; from this point on, a damaged extension costs only its own flags, and
  // the standard result is still returned.
  if (f.at >= bytes.size()) return result;
  const int extBools = f.short16(), extNumbers = f.short16(), extStrings = f.short16();
  f.short16();  // the number of offsets
  const int extTableSize = f.short16();
  if (f.failed || extBools < 0 || extNumbers < 0 || extStrings < 0 || extTableSize < 0)
    return result;
  std::vector<bool> flags;
  for (int i = 0; i < extBools; ++i) {
    flags.push_back(f.at < bytes.size() && bytes[f.at] == 1);
    f.skip(1);
  }
  f.align();
  // The extended numbers are not needed, but their width must be right for the offsets after them
  // to be found.
  f.skip(static_cast<size_t>(extNumbers) * (wide ? 4 : 2));
  std::vector<int> valueOffsets, nameOffsets;
  for (int i = 0; i < extStrings; ++i) valueOffsets.push_back(f.short16());
  // Names come in the order flags, numbers, strings, so the first extBools offsets belong to the
  // flags.
  for (int i = 0; i < extBools + extNumbers + extStrings; ++i) nameOffsets.push_back(f.short16());
  if (f.failed || f.at + static_cast<size_t>(extTableSize) > bytes.size()) return result;
  const std::string_view table = bytes.substr(f.at, static_cast<size_t>(extTableSize));
  // Gives an empty text for an offset outside the table, and stops at the table's end when no NUL
  // follows.
  auto textAt = [&](int offset) -> std::string_view {
    if (offset < 0 || static_cast<size_t>(offset) >= table.size()) return {};
    const std::string_view rest = table.substr(static_cast<size_t>(offset));
    return rest.substr(0, rest.find('\0'));
  };
  // The names follow the strings' values.
  size_t namesStart = 0;
  for (int offset : valueOffsets)
    if (offset >= 0) namesStart = std::max(namesStart, offset + textAt(offset).size() + 1);
  for (int i = 0; i < extBools; ++i) {
    const std::string_view name = textAt(static_cast<int>(namesStart) + nameOffsets[i]);
    if ((name == "RGB" || name == "Tc") && flags[static_cast<size_t>(i)]) result.direct = true;
  }
  return result;
}

std::optional<TerminfoColours> findTerminfo(std::string_view term, const Environment& environment) {
  // The name becomes part of a path, so one that could lead out of the folders is refused.
  if (term.empty() || term.front() == '.' || term.find('/') != std::string_view::npos)
    return std::nullopt;
  // Searched in this order: the user's own folders come before the system's, and the first entry
  // that parses wins.
  std::vector<std::string> folders;
  if (const char* dir = valueOf(environment, "TERMINFO")) folders.emplace_back(dir);
  if (const char* home = valueOf(environment, "HOME"))
    folders.push_back(std::string(home) + "/.terminfo");
  if (const char* dirs = valueOf(environment, "TERMINFO_DIRS")) {
    std::string_view rest = dirs;
    while (!rest.empty()) {
      // Without a further colon the item runs to the end of the text. Empty items are passed over,
      // so "a::b" gives a and b.
      const size_t colon = std::min(rest.find(':'), rest.size());
      if (colon > 0) folders.emplace_back(rest.substr(0, colon));
      rest.remove_prefix(std::min(colon + 1, rest.size()));
    }
  }
  for (const char* dir : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"})
    folders.emplace_back(dir);
  // Entries are filed under their first character or its hex code: "xterm" is looked for in x and
  // then in 78. The third char holds the NUL.
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term.front()));
  for (const std::string& folder : folders)
    for (const std::string& sub : {std::string(1, term.front()), std::string(hex)})
      if (const auto bytes =
              readSmallFile(folder + '/' + sub + '/' + std::string(term), largestEntry))
        if (const auto colours = parseTerminfo(*bytes)) return colours;
  return std::nullopt;
}

TerminalKind terminalKindFor(const Environment& environment, std::optional<ColourMode> colours) {
  TerminalKind kind;
  // The first variable that is set decides alone: LC_ALL=C means no Unicode even when LANG names
  // UTF-8.
  const char* locale = valueOf(environment, "LC_ALL");
  if (locale == nullptr) locale = valueOf(environment, "LC_CTYPE");
  if (locale == nullptr) locale = valueOf(environment, "LANG");
  kind.unicode = locale != nullptr && isUtf8(locale);
  // Colours asked for by name override NO_COLOR and TERM, while Unicode still follows the locale.
  if (colours) {
    kind.colours = *colours;
    return kind;
  }
  const char* term = valueOf(environment, "TERM");
  const char* colorTerm = valueOf(environment, "COLORTERM");
  if (valueOf(environment, "NO_COLOR") != nullptr || term == nullptr ||
      std::strcmp(term, "dumb") == 0) {
    kind.colours = ColourMode::None;
    return kind;
  }
  // COLORTERM outranks the entry. An entry with fewer than 8 colours, -1 included, means none, and
  // one with 8 to 255 gets the standard colours. Only without an entry does "256color" in the
  // terminal's name count.
  const auto entry = findTerminfo(term, environment);
  if (colorTerm != nullptr &&
      (std::strcmp(colorTerm, "truecolor") == 0 || std::strcmp(colorTerm, "24bit") == 0))
    kind.colours = ColourMode::TrueColour;
  else if (entry && entry->direct)
    kind.colours = ColourMode::TrueColour;
  else if (entry && entry->colours < 8)
    kind.colours = ColourMode::None;
  else if (entry ? entry->colours >= 256 : std::strstr(term, "256color") != nullptr)
    kind.colours = ColourMode::Palette256;
  else
    kind.colours = ColourMode::Standard;
  return kind;
}

// Names must match exactly, case included; any other gives nullopt.
std::optional<ColourMode> colourModeNamed(std::string_view name) {
  if (name == "none") return ColourMode::None;
  if (name == "16") return ColourMode::Standard;
  if (name == "256") return ColourMode::Palette256;
  if (name == "truecolor" || name == "24bit") return ColourMode::TrueColour;
  return std::nullopt;
}

}  // namespace dc
