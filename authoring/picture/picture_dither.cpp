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

float threshold(int x, int y) {
  return (kBayer[(y & 7) * 8 + (x & 7)] + 0.5f) / 64.0f - 0.5f;
}

// How far apart a set's colours typically lie: the median of each colour's distance to its
// nearest other.
float typical_step(const EntrySet& set) {
  const std::size_t n = set.colours.size();
  if (n < 2) return 0;
  std::vector<float> nearest(n);
  for (std::size_t i = 0; i < n; ++i) {
    float best = -1;
    for (std::size_t j = 0; j < n; ++j) {
      if (i == j) continue;
      const float d = distance2(set.colours[i], set.colours[j]);
      if (best < 0 || d < best) best = d;
    }
    nearest[i] = best;
  }
  std::nth_element(nearest.begin(), nearest.begin() + static_cast<std::ptrdiff_t>(n / 2),
                   nearest.end());
  return std::sqrt(nearest[n / 2]);
}

}  // namespace

void choose_entries(std::span<const Lab> pixels, std::span<const std::uint8_t> set_of,
                    std::span<const EntrySet> sets, DitherKind dither, int strength_percent,
                    std::span<std::uint8_t> out) {
  std::vector<std::unique_ptr<NearestColour>> search;
  std::vector<float> step;
  for (const EntrySet& s : sets) {
    search.push_back(std::make_unique<NearestColour>(s.colours));
    step.push_back(typical_step(s));
  }
  const float strength = static_cast<float>(strength_percent) / 100.0f;
  const auto pick = [&](int i, const Lab& lab) {
    if (set_of[i] >= sets.size()) return lab;  // chosen already
    const EntrySet& s = sets[set_of[i]];
    const int k = search[set_of[i]]->nearest(lab);
    out[i] = s.entries[k];
    return s.colours[k];
  };
  if (dither == DitherKind::ordered) {
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        const int i = y * kScreenWidth + x;
        const float spread = set_of[i] < sets.size() ? step[set_of[i]] * strength : 0;
        Lab lab = pixels[i];
        lab.l += threshold(x, y) * spread;
        lab.a += threshold(y + 3, x + 5) * spread;
        lab.b += threshold(x + 6, y + 2) * spread;
        pick(i, lab);
      }
    return;
  }
  if (dither != DitherKind::diffusion) {
    for (std::size_t i = 0; i < kPixelCount; ++i) pick(static_cast<int>(i), pixels[i]);
    return;
  }
  // Errors carried to this row and the next, with a pixel of margin either side.
  constexpr int kRow = kScreenWidth + 2;
  std::vector<Lab> here(kRow), below(kRow);
  for (int y = 0; y < kScreenHeight; ++y) {
    const bool rightward = y % 2 == 0;
    std::fill(below.begin(), below.end(), Lab{});
    for (int n = 0; n < kScreenWidth; ++n) {
      const int x = rightward ? n : kScreenWidth - 1 - n;
      const int i = y * kScreenWidth + x;
      const float most = set_of[i] < sets.size() ? step[set_of[i]] : 0;
      const Lab carried = here[x + 1];
      const auto bounded = [&](float e) { return std::clamp(e, -most, most); };
      const Lab want{pixels[i].l + bounded(carried.l), pixels[i].a + bounded(carried.a),
                     pixels[i].b + bounded(carried.b)};
      const Lab got = pick(i, want);
      const Lab e{(want.l - got.l) * strength, (want.a - got.a) * strength,
                  (want.b - got.b) * strength};
      const int ahead = rightward ? x + 2 : x, behind = rightward ? x : x + 2;
      const auto add = [](Lab& to, const Lab& err, float share) {
        to.l += err.l * share;
        to.a += err.a * share;
        to.b += err.b * share;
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
