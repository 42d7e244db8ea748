// The tick-counted delay that the opening slides and the script's pause wait with.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "machine/delay.hpp"
#include "machine/pc/timing.hpp"
#include "support/probed_pc.hpp"
#include "support/recording_machine.hpp"

namespace mode13 {
namespace {

using testing::ProbedPc;
using testing::RecordingMachine;

TEST(Delay, HundredthsAreCountedAsTickChanges) {
  struct Case {
    std::uint16_t hundredths;
    std::uint32_t ticks;
  };
  const Case cases[] = {{0, 1},         {1, 1},        {4, 1},      {5, 2},
                        {10, 2},        {100, 19},     {1000, 183}, {65000, 11831},
                        {65529, 11927}, {65535, 11927}};  // n + 6 stops at 65535
  for (const Case& c : cases) {
    RecordingMachine m;
    m.ticks = 1000;
    delay_hundredths(m, c.hundredths);
    EXPECT_EQ(m.count("read_ticks"), 1u) << c.hundredths;
    EXPECT_EQ(m.count("wait_tick_change"), c.ticks) << c.hundredths;
    EXPECT_EQ(m.ticks, 1000 + c.ticks) << c.hundredths;
  }
}

TEST(Delay, TheFirstTickChangeCountsHoweverSoonItComes) {
  ProbedPc p;
  const std::vector<std::uint8_t> picture(kPixelCount);
  pc::Nanos returned = 0;
  p.run([&] {
    p.wait_retrace();
    p.write_frame_buffer(0, picture);  // 25.6 ms into the first tick
    delay_hundredths(p, 10);
    returned = p.pc.now();
  });
  // Two changes: the first at tick 1, half a tick after the start, the second at tick 2.
  EXPECT_EQ(returned, pc::tick_ns(2));
}

}  // namespace
}  // namespace mode13
