#include "hosts/terminal/terminal_keys.h"

#include <optional>

#include "platform/pc_keys.h"

namespace dc {

namespace {

constexpr char esc = '\x1b';
// Longer than any key sequence: what grows past it is not a key.
constexpr size_t longestSequence = 32;

// The key of a final letter, after CSI or SS3 (xterm's normal and
// application cursor modes send the same letters).
std::optional<PcKey> letterKey(char final) {
  switch (final) {
    case 'A': return PcKey::Up;
    case 'B': return PcKey::Down;
    case 'C': return PcKey::Right;
    case 'D': return PcKey::Left;
    case 'H': return PcKey::Home;
    case 'F': return PcKey::End;
    case 'P': return functionKey(1);
    case 'Q': return functionKey(2);
    case 'R': return functionKey(3);
    case 'S': return functionKey(4);
    default: return std::nullopt;
  }
}

// The key of CSI N ~, by N: vt220 editing keys (rxvt's and screen's Home
// and End among them) and the function keys.
std::optional<PcKey> tildeKey(int n) {
  switch (n) {
    case 1:
    case 7: return PcKey::Home;
    case 4:
    case 8: return PcKey::End;
    case 2: return PcKey::Ins;
    case 3: return PcKey::Del;
    case 5: return PcKey::PgUp;
    case 6: return PcKey::PgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return functionKey(n - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return functionKey(n - 11);
    case 23:
    case 24: return functionKey(n - 12);
    default: return std::nullopt;
  }
}

// The numbers of a parameter text "1;5": the first, and whether the second
// (xterm's modifier, 1 plus a bit mask) holds Ctrl.
struct Parameters {
  int first = 0;
  bool ctrl = false;
};
Parameters parametersOf(std::string_view text) {
  Parameters result;
  int index = 0, value = 0;
  auto finish = [&] {
    if (index == 0) result.first = value;
    if (index == 1) result.ctrl = value >= 1 && ((value - 1) & 4) != 0;
    ++index;
    value = 0;
  };
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (value < 1000) value = value * 10 + (c - '0');
    } else if (c == ';') {
      finish();
    }
  }
  finish();
  return result;
}

std::string keyOf(PcKey key, bool ctrl) { return pcKeyText(key, ctrl); }

// The key of a whole CSI sequence: `parameters` between "ESC [" and `final`.
std::optional<std::string> csiKey(std::string_view parameters, char final) {
  const Parameters p = parametersOf(parameters);
  if (final == '~' || final == '^') {  // rxvt marks Ctrl with '^'
    const auto key = tildeKey(p.first);
    if (!key) return std::nullopt;
    return keyOf(*key, p.ctrl || final == '^');
  }
  if (parameters.find_first_not_of("0123456789;") != std::string_view::npos) return std::nullopt;
  const auto key = letterKey(final);
  if (!key) return std::nullopt;
  return keyOf(*key, p.ctrl);
}

// The key of "ESC O final": cursor and function keys in application mode,
// rxvt's Ctrl with the arrows, and the keypad in application mode.
std::optional<std::string> ss3Key(std::string_view parameters, char final) {
  if (const auto key = letterKey(final)) return keyOf(*key, parametersOf(parameters).ctrl);
  switch (final) {
    case 'a': return pcKeyText(PcKey::Up, true);
    case 'b': return pcKeyText(PcKey::Down, true);
    case 'c': return pcKeyText(PcKey::Right, true);
    case 'd': return pcKeyText(PcKey::Left, true);
    case 'M': return std::string("\r");
    case 'X': return std::string("=");
    default: break;
  }
  if (final >= 'j' && final <= 'y') {  // keypad * + , - . / 0..9
    constexpr char keypad[] = "*+,-./0123456789";
    return std::string(1, keypad[final - 'j']);
  }
  return std::nullopt;
}

// The length of the UTF-8 character a lead byte begins.
size_t utf8Length(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

void TerminalKeyDecoder::feed(std::string_view bytes, std::vector<std::string>& keys) {
  pending_.append(bytes);
  while (!pending_.empty() && decodeOne(keys, false)) {}
}

void TerminalKeyDecoder::timeOut(std::vector<std::string>& keys) {
  while (!pending_.empty() && decodeOne(keys, true)) {}
}

bool TerminalKeyDecoder::decodeOne(std::vector<std::string>& keys, bool final) {
  const auto lead = static_cast<unsigned char>(pending_[0]);
  auto take = [&](size_t length, std::optional<std::string> key) {
    pending_.erase(0, length);
    if (key) keys.push_back(std::move(*key));
    return true;
  };
  // What waits cannot be a sequence after all: the Esc is a key of its own
  // and what followed it is read afresh.
  auto loneEsc = [&] { return take(1, std::string(1, esc)); };
  if (lead == esc) {
    if (pending_.size() == 1) return final ? loneEsc() : false;
    const char kind = pending_[1];
    if (kind == esc) return loneEsc();
    if (kind != '[' && kind != 'O') return take(1, std::nullopt);  // Alt with a key: the key
    // The Linux console's F1..F5: ESC [ [ A..E.
    if (kind == '[' && pending_.size() >= 3 && pending_[2] == '[') {
      if (pending_.size() == 3) return final ? loneEsc() : false;
      const char letter = pending_[3];
      if (letter >= 'A' && letter <= 'E')
        return take(4, keyOf(functionKey(letter - 'A' + 1), false));
      return take(4, std::nullopt);
    }
    // Parameter bytes, then intermediate bytes, then one final byte.
    size_t i = 2;
    while (i < pending_.size() && pending_[i] >= 0x30 && pending_[i] <= 0x3f) ++i;
    while (i < pending_.size() && pending_[i] >= 0x20 && pending_[i] <= 0x2f) ++i;
    if (i == pending_.size()) {
      if (final) return loneEsc();
      if (pending_.size() > longestSequence) return take(pending_.size(), std::nullopt);
      return false;
    }
    const char last = pending_[i];
    if (last < 0x40 || last > 0x7e) return loneEsc();  // not a sequence
    const std::string_view parameters = std::string_view(pending_).substr(2, i - 2);
    return take(i + 1, kind == '[' ? csiKey(parameters, last) : ss3Key(parameters, last));
  }
  if (lead >= 0x80) {
    const size_t length = utf8Length(lead);
    if (pending_.size() < length && !final) return false;
    return take(std::min(length, pending_.size()), std::nullopt);  // not in the font
  }
  switch (lead) {
    case 0x7f:
    case 0x08: return take(1, std::string("\b"));
    case 0x00: return take(1, std::nullopt);
    default: break;
  }
  // Ctrl with a letter is the letter's control code, as Tab and Enter are.
  if (lead <= 0x1a || (lead >= 0x20 && lead <= 0x7e)) return take(1, std::string(1, pending_[0]));
  return take(1, std::nullopt);
}

}  // namespace dc
