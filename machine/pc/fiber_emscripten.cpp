// Fibers in a browser, through emscripten's fibers. WebAssembly cannot switch stacks itself:
// Asyncify (the player is linked with -sASYNCIFY) saves the call stack being left into a buffer
// of its own as it unwinds it to the page's call into the player, and rebuilds the other one from
// its buffer. So each side has a buffer for its unwound calls besides the fiber's C stack (the
// locals whose address is taken). The calls into the player that step the PC therefore return no
// value to the page: a value read from them would be the one of the first unwinding.

#include <emscripten/fiber.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

#include "machine/pc/fiber.hpp"

namespace mode13::pc {

namespace {

// The show's C stack at its deepest wait takes a few kilobytes; its unwound calls a few more.
constexpr std::size_t kCStackSize = std::size_t{256} << 10;
constexpr std::size_t kUnwoundSize = std::size_t{64} << 10;

}  // namespace

struct Fiber::Context : Task {
  emscripten_fiber_t fiber{};
  emscripten_fiber_t caller{};
  std::unique_ptr<std::max_align_t[]> c_stack =
      std::make_unique<std::max_align_t[]>(kCStackSize / sizeof(std::max_align_t));
  std::vector<char> fiber_unwound = std::vector<char>(kUnwoundSize);
  std::vector<char> caller_unwound = std::vector<char>(kUnwoundSize);
};

namespace {

// The fiber's first frame: runs the body, then leaves the stack for good (an emscripten fiber's
// entry must never return).
void fiber_main(void* context) {
  auto* c = static_cast<Fiber::Context*>(context);
  c->run();
  emscripten_fiber_swap(&c->fiber, &c->caller);
  std::abort();  // a fiber whose body has returned is never resumed
}

}  // namespace

Fiber::Fiber() = default;
Fiber::~Fiber() = default;

Fiber::Task& Fiber::prepare() {
  if (!context_) context_ = std::make_unique<Context>();
  Context& c = *context_;
  emscripten_fiber_init(&c.fiber, &fiber_main, &c, c.c_stack.get(), kCStackSize,
                        c.fiber_unwound.data(), kUnwoundSize);
  return c;
}

void Fiber::resume() {
  Context& c = *context_;
  emscripten_fiber_init_from_current_context(&c.caller, c.caller_unwound.data(), kUnwoundSize);
  emscripten_fiber_swap(&c.caller, &c.fiber);
}

void Fiber::suspend() {
  Context& c = *context_;
  emscripten_fiber_swap(&c.fiber, &c.caller);
}

}  // namespace mode13::pc
