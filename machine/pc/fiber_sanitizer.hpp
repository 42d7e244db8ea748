#pragma once

// What the address sanitizer must be told about a switch between stacks, so that it checks the
// stack that runs (and the exceptions thrown on it) against that stack's own bounds. Nothing is
// told in a build without it. The native fibers (fiber_x86_64.cpp, fiber_ucontext.cpp) call these
// around every switch.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define MODE13_FIBER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MODE13_FIBER_ASAN 1
#endif
#endif

#ifdef MODE13_FIBER_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace mode13::pc {

// The bounds of a stack, as the sanitizer sees it.
struct StackBounds {
  const void* bottom = nullptr;
  std::size_t size = 0;
};

// Before a switch to the stack `to`. `fake_stack` keeps the sanitizer's frames of the stack being
// left; null when that stack is left for good (its body has returned).
inline void leaving_stack(void** fake_stack, StackBounds to) {
#ifdef MODE13_FIBER_ASAN
  __sanitizer_start_switch_fiber(fake_stack, to.bottom, to.size);
#else
  (void)fake_stack;
  (void)to;
#endif
}

// Right after a switch, on the stack arrived at: `fake_stack` is what leaving_stack kept when this
// stack was left; `from`, if given, receives the bounds of the stack that was left.
inline void arrived_on_stack(void* fake_stack, StackBounds* from) {
#ifdef MODE13_FIBER_ASAN
  __sanitizer_finish_switch_fiber(fake_stack, from ? &from->bottom : nullptr,
                                  from ? &from->size : nullptr);
#else
  (void)fake_stack;
  (void)from;
#endif
}

}  // namespace mode13::pc
