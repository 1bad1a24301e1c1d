/*
 * Turns arbitrary bytes into text that fits on one line of a message. The length limit counts
 * input bytes and is applied before escaping, so the result can be longer than the limit.
 */
#include "platform/message_text.h"

namespace dc {

std::string printable(std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  const bool cut = text.size() > maxQuotedLength;
  if (cut) text = text.substr(0, maxQuotedLength);
  std::string out;
  for (const char c : text) {
    // The unsigned value keeps the table index in range where char is signed; 0x1b gives hex[1]
    // and hex[11], so "\x1b".
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      default:
        if (byte >= 0x20 && byte < 0x7f) {
          out += c;
        } else {
          out += "\\x";
          out += hex[byte >> 4];
          out += hex[byte & 15];
        }
    }
  }
  if (cut) out += "...";
  return out;
}

std::string quoted(std::string_view text) { return '"' + printable(text) + '"'; }

}  // namespace dc
