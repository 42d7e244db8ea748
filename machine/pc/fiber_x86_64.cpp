// Fibers on x86-64 under the System V ABI: a switch saves what a function call must keep (rbx,
// rbp, r12-r15, the MXCSR and the x87 control word) on the stack it leaves, stores that stack's
// pointer, loads the other's and restores what was saved there. Nothing else is saved: the
// switch is an ordinary function call for both sides.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "machine/pc/fiber.hpp"
#include "machine/pc/fiber_sanitizer.hpp"
#include "machine/pc/fiber_stack.hpp"

extern "C" {
// Saves the callee-saved state on the current stack, stores the stack pointer at *save, switches
// to the stack pointer `load` and returns there, restoring what that stack saved.
void mode13_fiber_switch(void** save, void* load);
// Where a fresh fiber's first switch returns to: calls r13 with r12 as its argument (the function
// never returns). Unwinders stop here: it has no caller.
void mode13_fiber_entry();
}

// The frame a switch leaves, from the stack pointer up: MXCSR and x87 control word (8 bytes), r15,
// r14, r13, r12, rbx, rbp, the return address.
asm(R"(
    .text
    .p2align 4
    .globl mode13_fiber_switch
    .hidden mode13_fiber_switch
    .type mode13_fiber_switch, @function
mode13_fiber_switch:
    .cfi_startproc
    pushq %rbp
    pushq %rbx
    pushq %r12
    pushq %r13
    pushq %r14
    pushq %r15
    subq $8, %rsp
    stmxcsr (%rsp)
    fnstcw 4(%rsp)
    movq %rsp, (%rdi)
    movq %rsi, %rsp
    ldmxcsr (%rsp)
    fldcw 4(%rsp)
    addq $8, %rsp
    popq %r15
    popq %r14
    popq %r13
    popq %r12
    popq %rbx
    popq %rbp
    ret
    .cfi_endproc
    .size mode13_fiber_switch, .-mode13_fiber_switch

    .p2align 4
    .globl mode13_fiber_entry
    .hidden mode13_fiber_entry
    .type mode13_fiber_entry, @function
mode13_fiber_entry:
    .cfi_startproc
    .cfi_undefined rip
    movq %r12, %rdi
    callq *%r13
    ud2
    .cfi_endproc
    .size mode13_fiber_entry, .-mode13_fiber_entry
)");

namespace mode13::pc {

struct Fiber::Context : Task {
  FiberStack stack;
  void* fiber_sp = nullptr;   // where the fiber's stack was left
  void* caller_sp = nullptr;  // where the caller's stack was left
  void* fiber_fake_stack = nullptr;
  void* caller_fake_stack = nullptr;
  StackBounds caller_bounds;
};

namespace {

// The fiber's first frame: runs the body, then leaves the stack for good.
[[noreturn]] void fiber_main(Fiber::Context* c) {
  arrived_on_stack(nullptr, &c->caller_bounds);
  c->run();
  leaving_stack(nullptr, c->caller_bounds);
  mode13_fiber_switch(&c->fiber_sp, c->caller_sp);
  std::abort();  // a fiber whose body has returned is never resumed
}

// The callee-saved registers as the first switch into a fresh fiber restores them.
struct FirstFrame {
  std::uint32_t mxcsr;
  std::uint16_t x87_control;
  std::uint16_t unused;
  std::uint64_t r15, r14, r13, r12, rbx, rbp;
  void (*return_address)();
};
static_assert(sizeof(FirstFrame) == 64);

}  // namespace

Fiber::Fiber() = default;
Fiber::~Fiber() = default;

Fiber::Task& Fiber::prepare() {
  if (!context_) context_ = std::make_unique<Context>();
  Context& c = *context_;
  // The first switch returns into mode13_fiber_entry with the stack pointer 16-byte aligned, as
  // a call instruction then expects it.
  auto top = reinterpret_cast<std::uintptr_t>(c.stack.top()) & ~std::uintptr_t{15};
  auto* frame = reinterpret_cast<FirstFrame*>(top - 16 - sizeof(FirstFrame));
  FirstFrame f{};
  std::uint32_t mxcsr = 0;
  std::uint16_t x87 = 0;
  asm volatile("stmxcsr %0" : "=m"(mxcsr));
  asm volatile("fnstcw %0" : "=m"(x87));
  f.mxcsr = mxcsr;
  f.x87_control = x87;
  f.r12 = reinterpret_cast<std::uint64_t>(&c);
  f.r13 = reinterpret_cast<std::uint64_t>(&fiber_main);
  f.return_address = &mode13_fiber_entry;
  std::memcpy(frame, &f, sizeof f);
  c.fiber_sp = frame;
  return c;
}

void Fiber::resume() {
  Context& c = *context_;
  leaving_stack(&c.caller_fake_stack, c.stack.bounds());
  mode13_fiber_switch(&c.caller_sp, c.fiber_sp);
  arrived_on_stack(c.caller_fake_stack, nullptr);
}

void Fiber::suspend() {
  Context& c = *context_;
  leaving_stack(&c.fiber_fake_stack, c.caller_bounds);
  mode13_fiber_switch(&c.fiber_sp, c.caller_sp);
  arrived_on_stack(c.fiber_fake_stack, &c.caller_bounds);
}

}  // namespace mode13::pc
