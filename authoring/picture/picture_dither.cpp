/*
 * Picks a palette entry for each pixel that belongs to a set, keeping nothing between calls. Every
 * set first gets a Palette: its colours in Oklab for the nearest-colour search and in linear light
 * for measuring what a choice misses. Then one of three passes runs over the screen, ordered,
 * plain or diffused, and each writes `out` through the same lambda, pick.
 */
#include "authoring/picture/picture_dither.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "authoring/picture/palette_builder.hpp"

namespace mode13::authoring {

namespace {

// The 8x8 Bayer matrix: thresholds 0-63 in the order that spreads them most evenly.
constexpr std::array<std::uint8_t, 64> kBayer = {
    0,  32, 8,  40, 2,  34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26, 12, 44, 4,  36, 14, 46,
    6,  38, 60, 28, 52, 20, 62, 30, 54, 22, 3,  35, 11, 43, 1,  33, 9,  41, 51, 19, 59, 27,
    49, 17, 57, 25, 15, 47, 7,  39, 13, 45, 5,  37, 63, 31, 55, 23, 61, 29, 53, 21};

// Runs from about -0.492 (matrix value 0) to +0.492 (63), evenly about zero, so that the
// thresholds of a whole tile cancel out. The & 7 repeats the tile across the screen.
float threshold(int x, int y) {
  return (kBayer[(y & 7) * 8 + (x & 7)] + 0.5f) / 64.0f - 0.5f;
}

using Light = std::array<float, 3>;

// A set's colours as Oklab for the search and as light for the error.
struct Palette {
  // Index k means the same colour here, in `light` and in the set's entries; pick and its callers
  // rely on that.
  std::vector<Lab> lab;
  std::vector<Light> light;
  std::unique_ptr<NearestColour> search;
};

}  // namespace

void choose_entries(std::span<const Lab> pixels, std::span<const float> light,
                    std::span<const std::uint8_t> set_of, std::span<const EntrySet> sets,
                    DitherKind dither, int strength_percent, std::span<std::uint8_t> out) {
  std::vector<Palette> palettes(sets.size());
  for (std::size_t s = 0; s < sets.size(); ++s) {
    for (const Rgb6& c : sets[s].colours) {
      palettes[s].lab.push_back(oklab_of(c));
      palettes[s].light.push_back({kLinearOf6[c.r], kLinearOf6[c.g], kLinearOf6[c.b]});
    }
    palettes[s].search = std::make_unique<NearestColour>(palettes[s].lab);
  }
  const float strength = static_cast<float>(strength_percent) / 100.0f;
  // The entry of pixel i nearest `lab`; its index in the set.
  const auto pick = [&](int i, const Lab& lab) {
    const int k = palettes[set_of[i]].search->nearest(lab);
    out[i] = sets[set_of[i]].entries[k];
    return k;
  };
  // Must be asked before palettes[set_of[i]] is used, which a pixel of no set would index out of
  // range.
  const auto own = [&](int i) { return set_of[i] < sets.size(); };
  const auto light_of = [&](int i) {
    return Light{light[3 * i], light[3 * i + 1], light[3 * i + 2]};
  };
  if (dither == DitherKind::ordered) {
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        const int i = y * kScreenWidth + x;
        if (!own(i)) continue;
        const Palette& p = palettes[set_of[i]];
        const Light c = light_of(i);
        const Light& near = p.light[p.search->nearest(pixels[i])];
        float gap = 0;
        for (int k = 0; k < 3; ++k) gap += (c[k] - near[k]) * (c[k] - near[k]);
        // The root makes gap a distance: with 0.2, a threshold of 0.25 and full strength, the
        // light moves by 0.1. A pixel whose light equals its nearest entry's has gap 0 and gets no
        // pattern.
        const float shift = threshold(x, y) * 2 * std::sqrt(gap) * strength;
        const Light moved = {std::clamp(c[0] + shift, 0.0f, 1.0f),
                             std::clamp(c[1] + shift, 0.0f, 1.0f),
                             std::clamp(c[2] + shift, 0.0f, 1.0f)};
        pick(i, oklab_of_linear(moved[0], moved[1], moved[2]));
      }
    return;
  }
  if (dither != DitherKind::diffusion) {
    for (std::size_t i = 0; i < kPixelCount; ++i)
      if (own(static_cast<int>(i))) pick(static_cast<int>(i), pixels[i]);
    return;
  }
  // Errors carried to this row and the next, with a pixel of margin either side.
  constexpr int kRow = kScreenWidth + 2;
  std::vector<Light> here(kRow), below(kRow);
  for (int y = 0; y < kScreenHeight; ++y) {
    const bool rightward = y % 2 == 0;
    // From the second row on, the swap has left the used-up errors of an earlier row in here.
    std::fill(below.begin(), below.end(), Light{});
    for (int n = 0; n < kScreenWidth; ++n) {
      const int x = rightward ? n : kScreenWidth - 1 - n;
      const int i = y * kScreenWidth + x;
      if (!own(i)) continue;
      const Light c = light_of(i);
      const Light& carried = here[x + 1];
      Light want;
      bool moved = false;
      for (int k = 0; k < 3; ++k) {
        want[k] = std::clamp(c[k] + carried[k], 0.0f, 1.0f);
        moved = moved || want[k] != c[k];
      }
      // Where the carried error changes nothing, the pixel's ready Oklab colour saves a
      // conversion.
      const int k = pick(i, moved ? oklab_of_linear(want[0], want[1], want[2]) : pixels[i]);
      const Light& got = palettes[set_of[i]].light[k];
      const Light e = {(want[0] - got[0]) * strength, (want[1] - got[1]) * strength,
                       (want[2] - got[2]) * strength};
      // Slots are one higher than x. At x = 319 going right, ahead is 321, a margin slot that no
      // pixel takes its error from, so the edges need no tests.
      const int ahead = rightward ? x + 2 : x, behind = rightward ? x : x + 2;
      const auto add = [](Light& to, const Light& err, float share) {
        for (int j = 0; j < 3; ++j) to[j] += err[j] * share;
      };
      add(here[ahead], e, 7.0f / 16);
      add(below[behind], e, 3.0f / 16);
      add(below[x + 1], e, 5.0f / 16);
      add(below[ahead], e, 1.0f / 16);
    }
    std::swap(here, below);
  }
}

}  // namespace mode13::authoring
