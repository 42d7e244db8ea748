/*
 * Queues keystrokes first in, first out; an empty pop() would wrap count_, so callers check
 * available() first.
 */
#include "machine/pc/keyboard.hpp"

namespace mode13::pc {

bool BiosKeyboard::push(Keystroke key) {
  if (count_ == kCapacity) return false;
  ring_[(head_ + count_) % kCapacity] = key;
  ++count_;
  return true;
}

Keystroke BiosKeyboard::pop() {
  const Keystroke key = ring_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return key;
}

}  // namespace mode13::pc
