// The cycling and DAC commands as a viewer sees them in the DAC: Pc's entry moving with a
// rotation, Pr loading entries from the picture's palette again, and the C commands changing how
// the slots rotate.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "support/band_fixture.hpp"

namespace mode13 {
namespace {

using testing::BandFixture;
using Rgb = std::array<std::uint8_t, 3>;

// Picture palette entry i is (i mod 64, i / 64, 7): every entry tells where its colour came from.
// Colours that the tests write with Pc have a blue other than 7.
constexpr std::uint8_t kPaletteBlue = 7;

// The script runs again after its end marker; the characters behind a command keep it from coming
// round again within the frames a test runs (one character every second frame at speed 4).
std::string once(const std::string& commands) {
  return commands + std::string(20, 'A') + "[END]";
}

constexpr Rgb own_colour(int i) {
  return {static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>(i / 64), kPaletteBlue};
}

struct DacFixture : BandFixture {
  explicit DacFixture(const std::string& script, bool slots_off = true) : BandFixture(script) {
    Palette& palette = show->content.picture.palette;
    for (int i = 0; i < kPaletteEntries; ++i) {
      const Rgb own = own_colour(i);
      std::copy(own.begin(), own.end(), &palette[3 * i]);
    }
    if (slots_off) show->content.cycle_slots.mode.fill(kCycleOff);
  }

  Rgb entry(int i) const {
    return {machine.dac[3 * i], machine.dac[3 * i + 1], machine.dac[3 * i + 2]};
  }

  // The palette entry whose colour DAC entry i holds; -1 for a colour that is no palette entry's.
  int origin(int i) const {
    const Rgb c = entry(i);
    return c[2] == kPaletteBlue ? c[0] + 64 * c[1] : -1;
  }

  // Entries first..first + n - 1 hold the palette's colours of that range rotated `steps` places
  // toward the higher index (a negative number: toward the lower).
  void expect_rotated(int first, int n, int steps, const std::string& label) const {
    for (int j = 0; j < n; ++j)
      EXPECT_EQ(origin(first + j), first + ((j - steps) % n + n) % n)
          << label << ", entry " << first + j;
  }

  // Every entry outside first..last holds its own palette colour.
  void expect_unmoved_outside(int first, int last, const std::string& label) const {
    for (int i = 0; i < kPaletteEntries; ++i)
      if (i < first || i > last) {
        EXPECT_EQ(origin(i), i) << label << ", entry " << i;
      }
  }
};

// Slot 0 as shipped rotates 160-175 one place toward the higher index in every frame's cycling
// step; Pc in frame 1's scroller step puts its colour at 165, and the rotations carry it along.
TEST(PaletteCommands, AnEntrySetByPcInsideARotatingSlotMovesWithIt) {
  DacFixture f(once("[Pc,165,63,0,0]"), false);
  const Palette palette = f.show->content.picture.palette;
  const WorkPalette work = f.show->work_palette;
  f.start();
  for (int frame = 1; frame <= 20; ++frame) {
    f.frames(1);
    const int at = 160 + (5 + frame - 1) % 16;

    EXPECT_EQ(f.entry(at), (Rgb{63, 0, 0})) << "frame " << frame;
    for (int j = 0; j < 16; ++j) {
      if (160 + j == at) continue;
      EXPECT_EQ(f.origin(160 + j), 160 + ((j - frame) % 16 + 16) % 16)
          << "frame " << frame << ", entry " << 160 + j;
    }
    f.expect_unmoved_outside(160, 175, "frame " + std::to_string(frame));
  }
  // Nothing but the DAC changes.
  EXPECT_EQ(f.show->content.picture.palette, palette);
  EXPECT_EQ(f.show->work_palette, work);
}

TEST(PaletteCommands, PcWritesOneEntryOfSixBitComponents) {
  struct PcCase {
    const char* command;
    int entry;
    Rgb colour;
  };
  const PcCase cases[] = {
      {"[Pc,0,63,62,61]", 0, {63, 62, 61}},
      {"[Pc,255,1,2,3]", 255, {1, 2, 3}},
      {"[Pc,266,1,2,3]", 10, {1, 2, 3}},         // 8-bit: entry 266 is entry 10
      {"[Pc,10,319,257,300]", 10, {63, 1, 44}},  // 8-bit components first: 63, 1, 44
      // Outside the format: a component above 63 keeps its low 6 bits, as the DAC does.
      {"[Pc,10,64,100,255]", 10, {0, 36, 63}},
      {"[Pc,10,127,128,191]", 10, {63, 0, 63}},
  };
  for (const PcCase& c : cases) {
    DacFixture f(once(c.command));
    f.start();
    f.frames(1);
    EXPECT_EQ(f.entry(c.entry), c.colour) << c.command;
    f.expect_unmoved_outside(c.entry, c.entry, c.command);
  }
}

TEST(PaletteCommands, PrLoadsEntriesAgainFromThePicturesPalette) {
  struct PrCase {
    const char* command;
    int first, last;  // the entries loaded; first > last for none
  };
  const PrCase cases[] = {
      {"[Pr,10,5]", 10, 14},
      {"[Pr,0,256]", 0, 255},
      {"[Pr,255,1]", 255, 255},
      {"[Pr,100,156]", 100, 255},
      // Outside the format: only entries that exist are loaded, none for a count of 0.
      {"[Pr,250,10]", 250, 255},
      {"[Pr,0,9999]", 0, 255},
      {"[Pr,10,0]", 1, 0},
      {"[Pr,256,1]", 1, 0},
      {"[Pr,9999,9999]", 1, 0},
  };
  for (const PrCase& c : cases) {
    DacFixture f(once(c.command));
    f.start();
    f.machine.dac.fill(0);
    f.frames(1);
    for (int i = 0; i < kPaletteEntries; ++i) {
      const bool loaded = i >= c.first && i <= c.last;
      EXPECT_EQ(f.entry(i), loaded ? own_colour(i) : Rgb{}) << c.command << ", entry " << i;
    }
  }
}

// Pc in frame 3 and Pr in frame 5, while slot 0 rotates in every frame.
TEST(PaletteCommands, PrOverTheWholeDacUndoesPcAndTheRotation) {
  DacFixture f("A[Pc,7,1,2,3]A[Pr,0,256]A[END]", false);
  f.start();
  f.frames(4);
  EXPECT_EQ(f.entry(7), (Rgb{1, 2, 3}));
  f.expect_rotated(160, 16, 4, "frame 4");
  f.frames(1);
  for (int i = 0; i < kPaletteEntries; ++i) EXPECT_EQ(f.origin(i), i) << "frame 5, entry " << i;
  f.frames(1);
  f.expect_rotated(160, 16, 1, "frame 6");  // the slot rotates on from the restored colours
}

TEST(CycleCommands, CcSetsTheFourFieldsWithModeBeforeDelay) {
  struct CcCase {
    const char* command;
    int first, n;
    std::function<int(int frame)> steps;  // rotation steps after frame 1, 2, ...
  };
  const CcCase cases[] = {
      // Mode 0, delay 3: a step every third frame from frame 2 on. Read as delay 0, mode 3 it
      // would rotate in every frame.
      {"[Cc,1,10,20,0,3]", 10, 11, [](int frame) { return (frame - 1) / 3; }},
      {"[Cc,1,10,20,1,1]", 10, 11, [](int frame) { return -(frame - 1); }},
      {"[Cc,1,266,276,256,257]", 10, 11, [](int frame) { return frame - 1; }},  // 8-bit fields
      {"[Cc,15,250,5,0,1]", 250, 12, [](int frame) { return frame - 1; }},      // 250-255 and 0-5
  };
  for (const CcCase& c : cases) {
    DacFixture f(once(c.command));
    f.start();
    for (int frame = 1; frame <= 12; ++frame) {
      f.frames(1);
      const int steps = c.steps(frame);
      for (int j = 0; j < c.n; ++j) {
        const int at = (c.first + j) % 256;
        EXPECT_EQ(f.origin(at), (c.first + ((j - steps) % c.n + c.n) % c.n) % 256)
            << c.command << ", frame " << frame << ", entry " << at;
      }
    }
  }
}

// Slot 0 as shipped rotates in every frame; Cc with mode 2 in frame 3 stops it after that frame's
// step, and its colours stay as that step left them.
TEST(CycleCommands, CcWithModeTwoStopsASlotWhereItsColoursStand) {
  DacFixture f(once("A[Cc,0,160,175,2,1]"), false);
  f.start();
  for (int frame = 1; frame <= 10; ++frame) {
    f.frames(1);
    f.expect_rotated(160, 16, std::min(frame, 3), "frame " + std::to_string(frame));
  }
}

// Each command against the same change made directly to the slot between frame 1 and frame 2:
// the DAC must go the same way in every frame. Slot 0 rotates 160-175 in every frame and slot 1
// 10-20 every second frame.
TEST(CycleCommands, EachCommandChangesItsFieldInPlaceAndKeepsTheCounter) {
  struct FieldCase {
    const char* command;
    std::function<void(CycleTable&)> same_change;  // nullptr: the command changes nothing
  };
  const FieldCase cases[] = {
      {"[Cc,1,30,40,1,3]",
       [](CycleTable& t) { t.first[1] = 30, t.last[1] = 40, t.mode[1] = 1, t.delay[1] = 3; }},
      {"[Cc,2,50,60,0,1]",
       [](CycleTable& t) { t.first[2] = 50, t.last[2] = 60, t.mode[2] = 0, t.delay[2] = 1; }},
      {"[Cs,1,5]", [](CycleTable& t) { t.delay[1] = 5; }},
      {"[Cs,1,200]", [](CycleTable& t) { t.delay[1] = -56; }},  // a negative delay: every step
      {"[Cs,0,3]", [](CycleTable& t) { t.delay[0] = 3; }},
      {"[Cd,1,1]", [](CycleTable& t) { t.mode[1] = kCycleTowardLower; }},
      {"[Cd,1,2]", [](CycleTable& t) { t.mode[1] = kCycleOff; }},
      {"[Cd,1,258]", [](CycleTable& t) { t.mode[1] = kCycleOff; }},
      {"[Cd,0,1]", [](CycleTable& t) { t.mode[0] = kCycleTowardLower; }},
      {"[Cf,1,15]", [](CycleTable& t) { t.first[1] = 15; }},
      {"[Cl,1,30]", [](CycleTable& t) { t.last[1] = 30; }},
      {"[Cf,0,170]", [](CycleTable& t) { t.first[0] = 170; }},
      // Outside the format: a slot number above 15 names no slot, and nothing changes. The slot
      // number is 16-bit, so 257 is no slot 1.
      {"[Cc,16,30,40,1,3]", nullptr},
      {"[Cc,9999,30,40,2,3]", nullptr},
      {"[Cs,17,5]", nullptr},
      {"[Cd,16,2]", nullptr},
      {"[Cd,257,2]", nullptr},
      {"[Cf,272,15]", nullptr},
      {"[Cl,9999,30]", nullptr},
  };
  const auto setup = [](DacFixture& f) {
    CycleTable& t = f.show->content.cycle_slots;
    t.mode[0] = 0;  // 160-175 every frame, as shipped
    t.first[1] = 10, t.last[1] = 20, t.delay[1] = 2, t.mode[1] = 0, t.counter[1] = 0;
    f.start();
  };
  const auto dac_history = [](DacFixture& f) {
    std::vector<std::array<std::uint8_t, 768>> history;
    for (int frame = 2; frame <= 14; ++frame) {
      f.frames(1);
      history.push_back(f.machine.dac);
    }
    return history;
  };
  DacFixture unchanged("AA[END]");
  setup(unchanged);
  unchanged.frames(1);
  const auto unchanged_history = dac_history(unchanged);

  for (const FieldCase& c : cases) {
    DacFixture by_command(once(c.command));
    setup(by_command);
    by_command.frames(1);
    const auto history = dac_history(by_command);
    if (!c.same_change) {
      EXPECT_EQ(history, unchanged_history) << c.command;
      continue;
    }
    DacFixture direct("AA[END]");
    setup(direct);
    direct.frames(1);
    c.same_change(direct.show->content.cycle_slots);
    EXPECT_EQ(history, dac_history(direct)) << c.command;
    EXPECT_NE(history, unchanged_history) << c.command;  // the change shows
    EXPECT_EQ(by_command.show->content.cycle_slots.counter,
              direct.show->content.cycle_slots.counter)
        << c.command;
  }
}

}  // namespace
}  // namespace mode13
