#pragma once

// The BIOS keyboard buffer at 0040:001Eh: 16 words in a ring, of which 15 can hold keystrokes
// (the BIOS keeps one free to tell full from empty). A keystroke that finds it full is dropped.

#include <array>
#include <cstddef>

#include "machine/machine_services.hpp"

namespace mode13::pc {

class BiosKeyboard {
 public:
  static constexpr std::size_t kCapacity = 15;

  void reset() { head_ = count_ = 0; }
  bool push(Keystroke key);  // false when the buffer was full and the key was dropped
  bool available() const { return count_ > 0; }
  std::size_t count() const { return count_; }
  Keystroke pop();  // the oldest keystroke; only when available()

 private:
  std::array<Keystroke, kCapacity> ring_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

// Space, as a host delivers it for a scheduled key press: scan code 39h, character 20h.
inline constexpr Keystroke kSpaceKey = {0x39, 0x20};

}  // namespace mode13::pc
