// Fibers on Windows, through the system's own: the calling thread becomes a fiber the first time
// one is resumed (ConvertThreadToFiber), and SwitchToFiber passes control between the two. A
// Windows fiber's function must never return, so the fiber's one function runs each task it is
// given in turn, switching back to its caller after each.

#include <windows.h>

#include <memory>
#include <new>

#include "machine/pc/fiber.hpp"

namespace mode13::pc {

namespace {

// Room for the show's deepest wait many times over; Windows commits the pages as they are used.
constexpr SIZE_T kStackSize = SIZE_T{1} << 20;

}  // namespace

struct Fiber::Context : Task {
  void* fiber = nullptr;   // the fiber's own
  void* caller = nullptr;  // the thread's fiber that resumed it
  ~Context() {
    if (fiber) DeleteFiber(fiber);
  }
};

namespace {

void WINAPI fiber_main(void* context) {
  auto* c = static_cast<Fiber::Context*>(context);
  for (;;) {
    c->run();
    SwitchToFiber(c->caller);  // resumed again only once a new task is started
  }
}

}  // namespace

Fiber::Fiber() = default;
Fiber::~Fiber() = default;

Fiber::Task& Fiber::prepare() {
  if (!context_) {
    context_ = std::make_unique<Context>();
    context_->fiber = CreateFiber(kStackSize, &fiber_main, context_.get());
    if (!context_->fiber) throw std::bad_alloc();
  }
  return *context_;
}

namespace {

// The thread's own fiber. mingw-w64 reads it from the thread block through gs:[20h], which gcc 12
// takes for an index into an empty array and warns about.
void* current_fiber() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
  return GetCurrentFiber();
#pragma GCC diagnostic pop
}

}  // namespace

void Fiber::resume() {
  Context& c = *context_;
  c.caller = IsThreadAFiber() ? current_fiber() : ConvertThreadToFiber(nullptr);
  SwitchToFiber(c.fiber);
}

void Fiber::suspend() {
  SwitchToFiber(context_->caller);
}

}  // namespace mode13::pc
