// Colour cycling: which DAC entries a slot's rotation moves where, in which transfers, and at
// which pace.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "effects/cycling.hpp"
#include "support/effects_fixture.hpp"
#include "support/recording_machine.hpp"

namespace mode13 {
namespace {

using testing::RecordingMachine;

// Every DAC entry gets a colour of its own: entry e is (e & 63, e >> 6, 63 - (e & 63)).
std::array<std::uint8_t, 3> own_colour(int e) {
  return {static_cast<std::uint8_t>(e & 63), static_cast<std::uint8_t>(e >> 6),
          static_cast<std::uint8_t>(63 - (e & 63))};
}

void give_every_entry_its_own_colour(RecordingMachine& m) {
  for (int e = 0; e < 256; ++e) std::copy_n(own_colour(e).begin(), 3, m.dac.begin() + 3 * e);
}

// For each entry, the entry whose own colour it shows now (-1 for a colour of no entry).
std::array<int, 256> sources(const RecordingMachine& m) {
  std::array<int, 256> out;
  for (int e = 0; e < 256; ++e) {
    out[e] = -1;
    for (int s = 0; s < 256; ++s)
      if (std::equal(m.dac.begin() + 3 * e, m.dac.begin() + 3 * e + 3, own_colour(s).begin()))
        out[e] = s;
  }
  return out;
}

std::array<int, 256> unmoved() {
  std::array<int, 256> out;
  std::iota(out.begin(), out.end(), 0);
  return out;
}

// Rotates the colours of the ring start, start + 1, ..., start + size - 1 (mod 256) by one place.
void rotate_ring(std::array<int, 256>& shown, int start, int size, bool toward_higher) {
  std::vector<int> ring;
  for (int i = 0; i < size; ++i) ring.push_back(shown[(start + i) % 256]);
  for (int i = 0; i < size; ++i) {
    const int from = toward_higher ? (i + size - 1) % size : (i + 1) % size;
    shown[(start + i) % 256] = ring[from];
  }
}

struct RotationCase {
  const char* name;
  std::uint8_t first, last, mode;
  // What should move: the ring of entries that rotates by one place.
  int ring_start, ring_size;
  bool toward_higher;
  int transfers;  // single-entry reads, and as many single-entry writes
};

TEST(Cycling, ARotationMovesItsRangeOnePlaceEntryByEntry) {
  const RotationCase cases[] = {
      {"160-175 mode 0", 160, 175, 0, 160, 16, true, 16},
      {"160-175 mode 3", 160, 175, 3, 160, 16, true, 16},
      {"160-175 mode 255", 160, 175, 255, 160, 16, true, 16},
      {"160-175 mode 1", 160, 175, 1, 160, 16, false, 16},
      {"two entries", 7, 8, 0, 7, 2, true, 2},
      // Wrapped from 255 to 0: twelve entries rotate as one ring.
      {"250-5 toward higher", 250, 5, 0, 250, 12, true, 12},
      {"250-5 toward lower", 250, 5, 1, 250, 12, false, 12},
      // first = last: 256 moves; first keeps its colour, the other 255 rotate among themselves.
      {"first = last toward lower", 100, 100, 1, 101, 255, false, 257},
      {"first = last toward higher", 100, 100, 0, 101, 255, true, 257},
      {"first = last = 0", 0, 0, 0, 1, 255, true, 257},
      {"first = last = 255", 255, 255, 1, 0, 255, false, 257},
      // first = last + 1: the whole DAC rotates.
      {"first = last + 1 toward higher", 6, 5, 0, 6, 256, true, 256},
      {"0-255 toward lower", 0, 255, 1, 0, 256, false, 256},
  };
  for (const RotationCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto show = testing::quiet_show();
    RecordingMachine m;
    show->video = &m;
    give_every_entry_its_own_colour(m);
    testing::set_slot(*show, 3, c.first, c.last, 1, c.mode);
    cycle_palette_step(show->content.cycle_slots, *show->video);

    std::array<int, 256> expected = unmoved();
    rotate_ring(expected, c.ring_start, c.ring_size, c.toward_higher);
    EXPECT_EQ(sources(m), expected);
    // The retrace first, then single-entry transfers only.
    ASSERT_FALSE(m.log.empty());
    EXPECT_EQ(m.log.front(), "wait_retrace");
    EXPECT_EQ(m.count("wait_retrace"), 1u);
    EXPECT_EQ(m.count("dac_read "), static_cast<std::size_t>(c.transfers));
    EXPECT_EQ(m.count("dac_write "), static_cast<std::size_t>(c.transfers));
    for (std::size_t i = 1; i < m.log.size(); ++i)
      EXPECT_EQ(m.log[i].substr(m.log[i].size() - 2), " 1") << m.log[i];
  }
}

TEST(Cycling, EachMoveReadsAnEntryAndWritesItsNeighbourBeforeTheNextRead) {
  struct Case {
    std::uint8_t mode;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {1,
       {"wait_retrace", "dac_read 10 1", "dac_read 11 1", "dac_write 10 1", "dac_read 12 1",
        "dac_write 11 1", "dac_write 12 1"}},
      {0,
       {"wait_retrace", "dac_read 12 1", "dac_read 11 1", "dac_write 12 1", "dac_read 10 1",
        "dac_write 11 1", "dac_write 10 1"}},
  };
  for (const Case& c : cases) {
    auto show = testing::quiet_show();
    RecordingMachine m;
    show->video = &m;
    testing::set_slot(*show, 0, 10, 12, 1, c.mode);
    cycle_palette_step(show->content.cycle_slots, *show->video);
    EXPECT_EQ(m.log, c.log) << "mode " << int{c.mode};
  }
}

// The steps (1, 2, ...) on which a slot rotated.
std::vector<int> rotation_steps(Show& show, RecordingMachine& m, int steps) {
  std::vector<int> out;
  for (int step = 1; step <= steps; ++step) {
    const std::size_t before = m.count("dac_read ");
    cycle_palette_step(show.content.cycle_slots, *show.video);
    if (m.count("dac_read ") != before) out.push_back(step);
  }
  return out;
}

std::vector<int> every_step(int steps) {
  std::vector<int> out(steps);
  std::iota(out.begin(), out.end(), 1);
  return out;
}

TEST(Cycling, ASlotRotatesWhenItsCounterReachesItsSignedDelay) {
  struct Case {
    std::int8_t delay;
    std::uint8_t counter;
    int steps;
    std::vector<int> rotations;
    std::uint8_t counter_after;
  };
  const Case cases[] = {
      {0, 0, 6, every_step(6), 0},
      {1, 0, 6, every_step(6), 0},
      {2, 0, 7, {2, 4, 6}, 1},
      {127, 0, 300, {127, 254}, 46},
      {-128, 0, 6, every_step(6), 0},  // delay 128
      {-1, 0, 6, every_step(6), 0},    // delay 255
      // 127 counts on through -128 ... -1, 0 ... 4 before it reaches 5.
      {5, 127, 150, {134, 139, 144, 149}, 1},
      // A delay lowered below the counter: the very next step rotates.
      {3, 10, 4, {1, 4}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "delay " << int{c.delay} << " counter " << int{c.counter});
    auto show = testing::quiet_show();
    RecordingMachine m;
    show->video = &m;
    testing::set_slot(*show, 15, 40, 41, c.delay, 0, c.counter);
    EXPECT_EQ(rotation_steps(*show, m, c.steps), c.rotations);
    EXPECT_EQ(show->content.cycle_slots.counter[15], c.counter_after);
  }
}

TEST(Cycling, ASlotThatIsOffKeepsItsCounterAndTheStepStillWaitsForTheRetrace) {
  auto show = testing::quiet_show();
  RecordingMachine m;
  show->video = &m;
  give_every_entry_its_own_colour(m);
  for (int slot = 0; slot < kCycleSlotCount; ++slot)
    testing::set_slot(*show, slot, 0, 255, 0, kCycleOff, static_cast<std::uint8_t>(slot * 9));
  const CycleTable before = show->content.cycle_slots;
  for (int step = 0; step < 3; ++step) cycle_palette_step(show->content.cycle_slots, *show->video);
  EXPECT_EQ(m.log, (std::vector<std::string>(3, "wait_retrace")));
  EXPECT_EQ(show->content.cycle_slots.counter, before.counter);
  EXPECT_EQ(sources(m), unmoved());
}

TEST(Cycling, OverlappingSlotsRotateInSlotOrderOnWhatTheEarlierOneLeft) {
  auto show = testing::quiet_show();
  RecordingMachine m;
  show->video = &m;
  give_every_entry_its_own_colour(m);
  testing::set_slot(*show, 9, 12, 15, 1, 0);   // toward higher
  testing::set_slot(*show, 2, 10, 13, 1, 1);   // toward lower, rotates first
  testing::set_slot(*show, 14, 14, 17, 1, 0);  // on the colours slot 9 has just moved
  cycle_palette_step(show->content.cycle_slots, *show->video);
  std::array<int, 256> expected = unmoved();
  rotate_ring(expected, 10, 4, false);
  rotate_ring(expected, 12, 4, true);
  rotate_ring(expected, 14, 4, true);
  EXPECT_EQ(sources(m), expected);
}

}  // namespace
}  // namespace mode13
