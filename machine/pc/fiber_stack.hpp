#pragma once

// The stack of a native fiber: mapped memory with a guard page below it, so that a program that
// overflows its stack faults at once instead of writing over other memory.

#include <cstddef>

#include "machine/pc/fiber_sanitizer.hpp"

namespace mode13::pc {

class FiberStack {
 public:
  // Room for the show's deepest wait many times over, sanitizer frames included; only the pages
  // a program touches take memory.
  static constexpr std::size_t kSize = std::size_t{1} << 20;

  FiberStack();  // throws std::bad_alloc when the memory cannot be mapped
  ~FiberStack();
  FiberStack(const FiberStack&) = delete;
  FiberStack& operator=(const FiberStack&) = delete;

  void* bottom() const { return bottom_; }  // the lowest usable address
  void* top() const { return static_cast<char*>(bottom_) + kSize; }
  StackBounds bounds() const { return {bottom_, kSize}; }

 private:
  void* mapping_ = nullptr;
  std::size_t mapped_ = 0;
  void* bottom_ = nullptr;
};

}  // namespace mode13::pc
