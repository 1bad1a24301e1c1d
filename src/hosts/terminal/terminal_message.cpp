/*
 * Breaks text into lines and picks the notice for a terminal that is too small. tooSmallMessage
 * tries its wordings in order, has wrapText break each one, and takes the first whose words fit
 * the columns and whose lines fit the rows. Lengths are counted in bytes, so a character outside
 * ASCII would count more than once.
 */
#include "hosts/terminal/terminal_message.h"

#include <algorithm>

#include "platform/screen.h"

namespace dc {

std::vector<std::string> wrapText(const std::string& text, int width) {
  // At least 1: with a width of 0 the loop that cuts long words would never end.
  const auto w = static_cast<size_t>(std::max(width, 1));
  // The words, with "x" joined to the numbers either side of it where the
  // three fit on a line.
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    const size_t blank = std::min(text.find(' ', at), text.size());
    std::string word = text.substr(at, blank - at);
    at = blank + 1;
    if (word.empty()) continue;
    // "x" joins "80" to make "80 x", whose ending then draws in "30". At width 6 the three need 7,
    // so "30" stays a word of its own.
    const bool joins = !words.empty() && (word == "x" || words.back().ends_with(" x"));
    if (joins && words.back().size() + 1 + word.size() <= w)
      words.back() += ' ' + word;
    else
      words.push_back(std::move(word));
  }
  std::vector<std::string> lines;
  for (std::string word : words) {
    if (!lines.empty() && lines.back().size() + 1 + word.size() <= w) {
      lines.back() += ' ' + word;
      continue;
    }
    // At width 3, "abcdefg" gives "abc" and "def" here and leaves "g", never an empty rest.
    for (; word.size() > w; word.erase(0, w)) lines.push_back(word.substr(0, w));
    lines.push_back(word);
  }
  return lines;
}

std::string tooSmallMessage(int columns, int rows) {
  const std::string needed = std::to_string(textColumns) + " x " + std::to_string(textRows);
  const std::string now = std::to_string(columns) + " x " + std::to_string(rows);
  const std::string wordings[] = {
      "The debt clock needs a terminal of at least " + needed + "; this one is " + now + ".",
      "The debt clock needs " + needed + "; this is " + now + ".",
      "Needs " + needed + ", not " + now,
      needed + ", not " + now,
      "Needs " + needed,
      needed,
      std::to_string(textColumns) + "x" + std::to_string(textRows),
  };
  for (const std::string& wording : wordings) {
    // Whole: no word longer than a line, which would be cut.
    bool whole = true;
    for (size_t at = 0; at <= wording.size();) {
      const size_t blank = std::min(wording.find(' ', at), wording.size());
      whole = whole && static_cast<int>(blank - at) <= columns;
      at = blank + 1;
    }
    const std::vector<std::string> lines = wrapText(wording, columns);
    if (!whole || static_cast<int>(lines.size()) > rows) continue;
    std::string out;
    for (const std::string& line : lines) out += (out.empty() ? "" : "\r\n") + line;
    return out;
  }
  return "";
}

}  // namespace dc
