#pragma once

// The cases every fiber implementation passes (machine/pc/fiber.hpp): fiber_test.cpp runs them on
// the build's own, fiber_ucontext_tests.cpp on the portable one.

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "machine/pc/fiber.hpp"

namespace mode13::pc {
namespace {

// A body that hands out 1, 2, 3, ... one a resume, through `value`, until `count`.
struct Counter {
  Fiber* fiber = nullptr;
  int count = 0;
  int value = 0;
  static void body(void* c) {
    auto& self = *static_cast<Counter*>(c);
    for (int i = 1; i <= self.count; ++i) {
      self.value = i;
      self.fiber->suspend();
    }
    self.value = -1;
  }
};

TEST(Fiber, ResumeAndSuspendPassControlBackAndForth) {
  Fiber fiber;
  EXPECT_TRUE(fiber.done());
  Counter counter{&fiber, 3};
  fiber.start(&Counter::body, &counter);
  EXPECT_FALSE(fiber.done());
  std::vector<int> seen;
  while (!fiber.done()) {
    fiber.resume();
    seen.push_back(counter.value);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, -1}));

  // The stack serves again for a new body once the last one has returned.
  Counter again{&fiber, 2};
  fiber.start(&Counter::body, &again);
  fiber.resume();
  EXPECT_EQ(again.value, 1);
  fiber.resume();
  fiber.resume();
  EXPECT_TRUE(fiber.done());
  EXPECT_EQ(again.value, -1);
}

TEST(Fiber, TwoFibersKeepTheirOwnStacks) {
  Fiber a, b;
  Counter ca{&a, 5}, cb{&b, 6};
  a.start(&Counter::body, &ca);
  b.start(&Counter::body, &cb);
  std::string order;
  for (int i = 0; i < 3; ++i) {
    a.resume();
    order += std::to_string(ca.value);
    b.resume();
    b.resume();
    order += std::to_string(cb.value);
  }
  EXPECT_EQ(order, "122436");
}

// Locals of the body's deepest frames keep their values across switches, and a deep stack of
// frames fits.
struct Deep {
  Fiber* fiber = nullptr;
  std::uint64_t sum = 0;
  std::uint64_t recurse(int depth) {
    volatile char block[512];
    for (int i = 0; i < 512; ++i) block[i] = static_cast<char>(depth + i);
    if (depth % 64 == 0) fiber->suspend();
    std::uint64_t below = depth == 0 ? 0 : recurse(depth - 1);
    for (int i = 0; i < 512; ++i) below += static_cast<unsigned char>(block[i]);
    return below;
  }
  static void body(void* d) {
    auto& self = *static_cast<Deep*>(d);
    self.sum = self.recurse(512);  // about 300 KiB of frames
  }
};

TEST(Fiber, DeepFramesKeepTheirLocalsAcrossSwitches) {
  Fiber fiber;
  Deep deep{&fiber};
  fiber.start(&Deep::body, &deep);
  int resumes = 0;
  while (!fiber.done()) {
    // The caller's own stack is used in between, and keeps its own values too.
    volatile char scribble[4096];
    for (int i = 0; i < 4096; ++i) scribble[i] = static_cast<char>(i + resumes);
    fiber.resume();
    for (int i = 0; i < 4096; i += 512) ASSERT_EQ(scribble[i], static_cast<char>(i + resumes));
    ++resumes;
  }
  EXPECT_EQ(resumes, 512 / 64 + 2);
  std::uint64_t expected = 0;
  for (int depth = 0; depth <= 512; ++depth)
    for (int i = 0; i < 512; ++i) expected += static_cast<unsigned char>(depth + i);
  EXPECT_EQ(deep.sum, expected);
}

// What the software PC does: the body throws on its own stack and catches at its bottom, also
// while the caller is in the middle of unwinding an exception of its own (the PC's destructor
// stopping a program, say), and the caller's exception goes on unharmed.
struct Thrower {
  Fiber* fiber = nullptr;
  bool stop = false;
  std::string caught;
  static void body(void* t) {
    auto& self = *static_cast<Thrower*>(t);
    try {
      for (;;) {
        self.fiber->suspend();
        if (self.stop) throw std::runtime_error("stopped");
      }
    } catch (const std::runtime_error& e) {
      self.caught = e.what();
    }
  }
};

struct StopsOnTheWayOut {
  Thrower& thrower;
  ~StopsOnTheWayOut() {
    thrower.stop = true;
    thrower.fiber->resume();
  }
};

TEST(Fiber, ExceptionsStayOnTheirOwnStack) {
  Fiber fiber;
  Thrower thrower{&fiber, false, {}};
  fiber.start(&Thrower::body, &thrower);
  fiber.resume();
  std::string outer;
  try {
    StopsOnTheWayOut guard{thrower};
    throw std::logic_error("the caller's own");
  } catch (const std::logic_error& e) {
    outer = e.what();
  }
  EXPECT_EQ(outer, "the caller's own");
  EXPECT_EQ(thrower.caught, "stopped");
  EXPECT_TRUE(fiber.done());
}

}  // namespace
}  // namespace mode13::pc
