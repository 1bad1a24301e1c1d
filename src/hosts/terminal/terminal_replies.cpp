/*
 * Sorts the bytes read from the terminal into answers and keys. takeReplies goes from one ESC to
 * the next, and replyAt picks the parser by the byte after it. A parser that knows an answer notes
 * it in the replies and gives its length; other bytes go back to the input or wait in `partial`.
 * The caller has to pass the same `partial` each time, since it is put before the next input.
 */
#include "hosts/terminal/terminal_replies.h"

#include <vector>

namespace dc {

// The id 31 is what graphicsReply looks for, so the two have to change together.
const std::string_view terminalQuestions =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[16t\x1b[14t\x1b[c";
const std::string_view terminalQuestionsPlain = "\x1b[16t\x1b[14t\x1b[c";

namespace {

constexpr char esc = '\x1b';

enum class Found { Reply, NotReply, Partial };

// The numbers of a CSI's parameters, ";" apart.
std::vector<int> numbers(std::string_view text) {
  // Starts with a 0, so an empty parameter counts as 0. Digits after the sixth are dropped, which
  // keeps a long run from overflowing the int.
  std::vector<int> values{0};
  for (const char c : text) {
    if (c == ';') {
      values.push_back(0);
    } else if (values.back() < 100'000) {
      values.back() = values.back() * 10 + (c - '0');
    }
  }
  return values;
}

// A CSI answer at `at`: ESC [ ? digits ; ... c (the attributes) or ESC [
// digits ; ... t (a window report). `length` is set to its bytes.
Found controlReply(std::string_view s, TerminalReplies& replies, size_t& length) {
  size_t i = 2;
  const bool question = i < s.size() && s[i] == '?';
  if (question) ++i;
  const size_t first = i;
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) ++i;
  // Has to come before s[i] is read below.
  if (i == s.size()) return Found::Partial;
  // An arrow key such as ESC [ A has no digits and stays a key.
  if (i == first) return Found::NotReply;
  const std::vector<int> values = numbers(s.substr(first, i - first));
  if (question && s[i] == 'c') {
    replies.answered = true;
    // The first value is the terminal's class, not a feature: ?62;4c means sixel, ?4c does not.
    for (size_t n = 1; n < values.size(); ++n) replies.sixel = replies.sixel || values[n] == 4;
  } else if (!question && s[i] == 't' && values.size() == 3 && values[1] > 0 && values[2] > 0) {
    // Height comes before width: ESC [ 6 ; 16 ; 8 t is a cell 8 wide and 16 high.
    if (values[0] == 6) {
      replies.cellHeight = values[1];
      replies.cellWidth = values[2];
    } else if (values[0] == 4) {
      replies.areaHeight = values[1];
      replies.areaWidth = values[2];
    } else {
      return Found::NotReply;
    }
  } else {
    return Found::NotReply;
  }
  length = i + 1;
  return Found::Reply;
}

// A kitty graphics answer: ESC _ G ... ; message ESC \ .
Found graphicsReply(std::string_view s, TerminalReplies& replies, size_t& length) {
  if (s.size() < 3) return Found::Partial;
  if (s[2] != 'G') return Found::NotReply;
  const size_t end = s.find("\x1b\\", 3);
  // An answer without its end is waited for only up to 512 bytes, so that it cannot hold keys back
  // for good.
  if (end == std::string_view::npos) return s.size() < 512 ? Found::Partial : Found::NotReply;
  const std::string_view body = s.substr(3, end - 3);
  const size_t semicolon = body.find(';');
  // A refusal is taken out of the input as well, but leaves `kitty` as it was.
  if (body.find("i=31") != std::string_view::npos && semicolon != std::string_view::npos &&
      body.substr(semicolon + 1) == "OK")
    replies.kitty = true;
  length = end + 2;
  return Found::Reply;
}

Found replyAt(std::string_view s, TerminalReplies& replies, size_t& length) {
  if (s.size() < 2) return Found::Partial;
  if (s[1] == '[') return controlReply(s, replies, length);
  if (s[1] == '_') return graphicsReply(s, replies, length);
  return Found::NotReply;
}

}  // namespace

void takeReplies(std::string& input, TerminalReplies& replies, std::string& partial,
                 bool holdPartial) {
  std::string all = partial + input;
  partial.clear();
  input.clear();
  size_t at = 0;
  while (at < all.size()) {
    const size_t next = all.find(esc, at);
    if (next == std::string::npos) {
      input.append(all, at);
      break;
    }
    input.append(all, at, next - at);
    size_t length = 0;
    switch (replyAt(std::string_view(all).substr(next), replies, length)) {
      case Found::Reply: at = next + length; break;
      case Found::NotReply:
        // Only the ESC is passed on; the search goes on right after it, so an answer that follows
        // closely is still found.
        input += esc;
        at = next + 1;
        break;
      case Found::Partial:
        // A lone ESC is partial too, so the Escape key gets through only without `holdPartial` or
        // once more bytes show it is no answer.
        if (holdPartial) {
          partial.assign(all, next);
        } else {
          input.append(all, next);
        }
        at = all.size();
        break;
    }
  }
}

}  // namespace dc
