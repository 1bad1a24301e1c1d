#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace dc {

struct Machine;

// Scan codes of keys without a character; such a key reads as code 0 and its
// scan code.
namespace scan {
inline constexpr char F1 = 59, F10 = 68, F11 = static_cast<char>(133), F12 = static_cast<char>(134);
inline constexpr char Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                      PgDn = 81, Ins = 82, Del = 83;
inline constexpr char CtrlLeft = 115, CtrlRight = 116, CtrlEnd = 117, CtrlHome = 119;
}  // namespace scan

inline std::string extendedKey(char scanCode) { return std::string{'\0', scanCode}; }

// The keyboard buffer: keys wait here, first in first out, until the program
// polls them. A key is the text pollKey returns: one character, or code 0 and
// a scan code.
class KeyboardBuffer {
 public:
  static constexpr size_t capacity = 8192;

  // False (and the key is dropped) when the buffer is full.
  bool push(std::string_view key);
  // "" when empty.
  std::string pop();
  bool empty() const { return count_ == 0; }
  size_t size() const { return count_; }
  void clear() { head_ = count_ = 0; }

  // True while a typed entry reads the keys, for which Ctrl+C is the break
  // key; a host may give Ctrl+C a meaning of its own at other times.
  bool readingEntry = false;

 private:
  struct Slot {
    char bytes[2];
    unsigned char length;
  };
  std::array<Slot, capacity> slots_{};
  size_t head_ = 0;
  size_t count_ = 0;
};

// The next key from the buffer, or "" at once when there is none.
std::string pollKey(Machine& machine);
// The next key from the buffer, idling until one comes.
std::string waitForKey(Machine& machine);

}  // namespace dc
