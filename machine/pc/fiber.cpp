// What the fibers of every platform share (fiber.hpp); fiber_PLATFORM.cpp holds the rest.

#include "machine/pc/fiber.hpp"

namespace mode13::pc {

void Fiber::start(Body body, void* context) {
  task_ = &prepare();
  task_->body = body;
  task_->body_context = context;
  task_->done = false;
}

bool Fiber::done() const {
  return !task_ || task_->done;
}

}  // namespace mode13::pc
