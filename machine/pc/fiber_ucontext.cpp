// Fibers on any POSIX system, through the C library's user contexts (makecontext, swapcontext).
// Slower than a register switch of our own (each switch also saves the signal mask), and so only
// where there is none.

#include <ucontext.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "machine/pc/fiber.hpp"
#include "machine/pc/fiber_sanitizer.hpp"
#include "machine/pc/fiber_stack.hpp"

namespace mode13::pc {

struct Fiber::Context : Task {
  FiberStack stack;
  ucontext_t fiber{};
  ucontext_t caller{};
  void* fiber_fake_stack = nullptr;
  void* caller_fake_stack = nullptr;
  StackBounds caller_bounds;
};

namespace {

// The fiber's first frame. makecontext passes int arguments only: the context's address comes in
// two halves.
[[noreturn]] void fiber_main(unsigned high, unsigned low) {
  const std::uint64_t address = (static_cast<std::uint64_t>(high) << 32) | low;
  auto* c = reinterpret_cast<Fiber::Context*>(static_cast<std::uintptr_t>(address));
  arrived_on_stack(nullptr, &c->caller_bounds);
  c->run();
  leaving_stack(nullptr, c->caller_bounds);
  swapcontext(&c->fiber, &c->caller);
  std::abort();  // a fiber whose body has returned is never resumed
}

}  // namespace

Fiber::Fiber() = default;
Fiber::~Fiber() = default;

Fiber::Task& Fiber::prepare() {
  if (!context_) context_ = std::make_unique<Context>();
  Context& c = *context_;
  if (getcontext(&c.fiber) != 0) throw std::bad_alloc();
  c.fiber.uc_stack.ss_sp = c.stack.bottom();
  c.fiber.uc_stack.ss_size = FiberStack::kSize;
  c.fiber.uc_link = nullptr;
  const std::uint64_t address = reinterpret_cast<std::uintptr_t>(&c);
  makecontext(&c.fiber, reinterpret_cast<void (*)()>(&fiber_main), 2,
              static_cast<unsigned>(address >> 32), static_cast<unsigned>(address & 0xFFFFFFFFu));
  return c;
}

void Fiber::resume() {
  Context& c = *context_;
  leaving_stack(&c.caller_fake_stack, c.stack.bounds());
  swapcontext(&c.caller, &c.fiber);
  arrived_on_stack(c.caller_fake_stack, nullptr);
}

void Fiber::suspend() {
  Context& c = *context_;
  leaving_stack(&c.fiber_fake_stack, c.caller_bounds);
  swapcontext(&c.fiber, &c.caller);
  arrived_on_stack(c.fiber_fake_stack, &c.caller_bounds);
}

}  // namespace mode13::pc
