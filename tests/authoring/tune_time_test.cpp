// Exact tune times: the running sum of note times in lowest terms, and the timer tick nearest a
// time, halves up, with every overflow ending at the last tick.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "authoring/tune/song_writer.hpp"
#include "authoring/tune/tune_time.hpp"

namespace mode13::authoring {
namespace {

constexpr std::int64_t kLastTick = std::int64_t{1} << 62;
constexpr std::uint64_t kLargestPrime32 = 4294967291;  // the largest prime below 2^32
constexpr std::uint64_t kPrime32 = 4294967279;         // the one before it
constexpr Wide kLastSecond = (Wide{kLastTick} * 65536 + 1193179) / 1193180;

std::pair<std::uint64_t, std::uint64_t> fraction(TuneTime t) {
  return {static_cast<std::uint64_t>(t.numerator), t.denominator};
}

TEST(TuneTime, SumsStayExactInLowestTerms) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> times;
    std::pair<std::uint64_t, std::uint64_t> sum;
  };
  const Case cases[] = {
      {"nothing", {}, {0, 1}},
      {"thirds make a whole", {{1, 3}, {1, 3}, {1, 3}}, {1, 1}},
      {"whole seconds and their parts", {{7, 2}, {5, 3}}, {31, 6}},
      {"a fraction not in lowest terms", {{6, 4}, {4, 8}}, {2, 1}},
      // T120 quarter, T75 whole, T200 dotted eighth: 1/2 + 16/5 + 9/40 s.
      {"notes of three tempos", {{240, 480}, {240, 75}, {720, 3200}}, {157, 40}},
      // Sixteen dots at the highest tempo and the shortest length, the largest denominator of a
      // note: 240 x 3^16 / (255 x 64 x 2^16) s, twice.
      {"sixteen dots",
       {{240 * 43046721ull, 255 * 64 * 65536u}, {240 * 43046721ull, 255 * 64 * 65536u}},
       {43046721, 2228224}},
      // The sum's denominator would pass 2^62: 1/4294967279 s is rounded to the nearest step of
      // 1/4294967291 s, one step.
      {"beyond the exact range",
       {{1, static_cast<std::uint32_t>(kLargestPrime32)},
        {1, static_cast<std::uint32_t>(kPrime32)}},
       {2, kLargestPrime32}},
  };
  for (const Case& c : cases) {
    TimeSum sum;
    for (const auto& [numerator, denominator] : c.times) sum.add(numerator, denominator);
    EXPECT_EQ(fraction(sum.time()), c.sum) << c.what;
  }
}

TEST(TuneTime, AHugeSumStopsBeyondTheLastTick) {
  TimeSum sum;
  for (int i = 0; i < 4; ++i) sum.add(UINT64_MAX, 1);
  sum.add(1, 3);
  const TuneTime t = sum.time();
  EXPECT_EQ(t.numerator, (Wide{1} << 58) * 3 + 1);
  EXPECT_EQ(t.denominator, 3u);
  EXPECT_EQ(SongWriter::tick_at(t), kLastTick);
}

TEST(TuneTime, TheNearestTickRoundsHalvesUp) {
  // A tick is 65536 / 1193180 s, so k/2 ticks are 32768 k / 1193180 s.
  struct Case {
    const char* what;
    TuneTime time;
    std::int64_t tick;
  };
  const Case cases[] = {
      {"the start", {0, 1}, 0},
      {"just short of half a tick", {32767, 1193180}, 0},
      {"half a tick", {32768, 1193180}, 1},
      {"one and a half ticks", {3 * 32768, 1193180}, 2},
      {"a second", {1, 1}, 18},  // 18.2065 ticks
      // 8192/5 s is 29829.5 ticks exactly, the first half tick that a time with no prime factor
      // 59659 in its denominator reaches; a fifty-thousandth of a tick either side.
      {"29829.5 ticks", {8192, 5}, 29830},
      {"just below 29829.5 ticks",
       {8192ull * 59659 * 100000 - 32768, 5ull * 59659 * 100000},
       29829},
      {"just above", {8192ull * 59659 * 100000 + 32768, 5ull * 59659 * 100000}, 29830},
      {"the largest denominator", {Wide{UINT64_MAX} * 3, UINT64_MAX}, 55},  // 3 s: 54.62 ticks
      // The first whole second at or beyond the last tick, and the second before it.
      {"near the last tick", {kLastSecond - 1, 1}, kLastTick - 5},
      {"at the last tick", {kLastSecond, 1}, kLastTick},
      {"beyond the last tick", {Wide{1} << 100, 1}, kLastTick},
      {"the largest time", {~Wide{0}, 1}, kLastTick},
  };
  for (const Case& c : cases) EXPECT_EQ(SongWriter::tick_at(c.time), c.tick) << c.what;
}

}  // namespace
}  // namespace mode13::authoring
