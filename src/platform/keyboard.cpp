/*
 * Keeps pending keys in a fixed ring and hands them out oldest first. pollKey lets the host add
 * keys before it takes one, and waitForKey repeats that with an idle pause between tries.
 */
#include "platform/keyboard.h"

#include "platform/machine.h"

namespace dc {

bool KeyboardBuffer::push(std::string_view key) {
  if (count_ == capacity || key.empty() || key.size() > 2) return false;
  // The free slot follows from head and count: with head 8190 and count 3 it is slot 1.
  Slot& slot = slots_[(head_ + count_) % capacity];
  slot.length = static_cast<unsigned char>(key.size());
  slot.bytes[0] = key[0];
  slot.bytes[1] = key.size() > 1 ? key[1] : 0;
  ++count_;
  return true;
}

std::string KeyboardBuffer::pop() {
  if (count_ == 0) return {};
  const Slot& slot = slots_[head_];
  head_ = (head_ + 1) % capacity;
  --count_;
  return std::string(slot.bytes, slot.length);
}

std::string pollKey(Machine& machine) {
  machine.host.pollInput(machine.keyboard);
  machine.checkEnd();
  return machine.keyboard.pop();
}

std::string waitForKey(Machine& machine) {
  for (;;) {
    std::string key = pollKey(machine);
    if (!key.empty()) return key;
    machine.idle();
  }
}

}  // namespace dc
