#pragma once

// A stack of its own for the program that the software PC runs. The host steps the PC; the PC
// resumes the program, and when the program waits for something that the host must see first (a
// refresh, a time the host asked for) the PC suspends it right there, in the middle of its wait,
// and returns to the host. So the show's code stays the straight-line program it is on every
// machine, and its host still gets control back once a refresh.
//
// One implementation a platform, chosen by the build (machine/CMakeLists.txt):
// fiber_x86_64.cpp (a switch of the callee-saved registers, x86-64 System V),
// fiber_ucontext.cpp (any other POSIX system), fiber_windows.cpp (Windows' own fibers),
// fiber_emscripten.cpp (a browser: emscripten's fibers over Asyncify).
//
// Control passes between the two stacks only by resume() and suspend(). No exception crosses
// either: a body catches everything it throws before it suspends or returns.

#include <memory>

namespace mode13::pc {

class Fiber {
 public:
  using Body = void (*)(void* context);

  Fiber();  // the stack is allocated at the first start()
  ~Fiber();
  Fiber(const Fiber&) = delete;
  Fiber& operator=(const Fiber&) = delete;

  // body(context) runs from the start of the fiber's stack at the next resume(). Only while no
  // body is suspended on it: before the first, or once the last one has returned.
  void start(Body body, void* context);

  // From the caller's stack: runs the body until it suspends or returns.
  void resume();

  // From the body: back to the caller of resume(), until the next resume().
  void suspend();

  // The body started last has returned (true too when none was started).
  bool done() const;

  // The body, as every platform's context holds it.
  struct Task {
    Body body = nullptr;
    void* body_context = nullptr;
    bool done = true;
    void run() {
      body(body_context);
      done = true;
    }
  };
  // The platform's: a Task, the fiber's stack and what a switch saves.
  struct Context;

 private:
  // The platform's part of start(): the fiber's stack made ready to run its task from the start.
  Task& prepare();

  std::unique_ptr<Context> context_;
  Task* task_ = nullptr;  // the context's
};

}  // namespace mode13::pc
