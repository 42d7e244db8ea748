/*
 * Reduces a weighted set of Oklab colours to a short list of DAC colours. Pixels' colours are
 * first merged into distinct ones with counts; build_palette seeds its centres from the means of
 * boxes split by variance, then alternates between assigning every colour to its nearest shown
 * entry and moving the centres. The boxes are runs of one shared index array, so a split reorders
 * indices and leaves the colours where they are. The nearest-colour search is built anew for each
 * assignment, because the centres have moved. Ties in the sorts and searches are settled by index,
 * which keeps the choice among equals fixed.
 */
#include "authoring/picture/palette_builder.hpp"

#include <algorithm>
#include <array>
#include <numeric>
#include <tuple>

namespace mode13::authoring {

namespace {

constexpr int kLloydSteps = 12;

// Gives the components by number, so that the loops below can treat lightness, a and b alike as
// axes 0, 1 and 2.
std::array<float, 3> components(const Lab& c) {
  return {c.l, c.a, c.b};
}

bool lab_less(const Lab& x, const Lab& y) {
  if (x.l != y.l) return x.l < y.l;
  if (x.a != y.a) return x.a < y.a;
  return x.b < y.b;
}

bool lab_equal(const Lab& x, const Lab& y) {
  return x.l == y.l && x.a == y.a && x.b == y.b;
}

// A box of colours: a run of `order`, with its weight, mean and squared error.
struct Box {
  // Half open: `end` is one past the last place of the run.
  int begin = 0, end = 0;
  double weight = 0;
  std::array<double, 3> mean{};
  // The weighted squared distance of the run's colours from `mean`, summed over the three
  // components.
  double error = 0;
};

// Takes one pass over the run. The error comes from the sums as the squares' sum less the squared
// sum over the weight: values 1 and 3 of weight 1 give 10 - 16 / 2 = 2 on that axis.
Box measured(std::span<const WeightedColour> colours, std::span<const int> order, int begin,
             int end) {
  Box box{begin, end};
  std::array<double, 3> sum{}, square{};
  for (int i = begin; i < end; ++i) {
    const WeightedColour& c = colours[order[i]];
    const auto v = components(c.lab);
    box.weight += c.weight;
    for (int k = 0; k < 3; ++k) {
      sum[k] += c.weight * v[k];
      square[k] += c.weight * v[k] * v[k];
    }
  }
  for (int k = 0; k < 3; ++k) {
    box.mean[k] = box.weight > 0 ? sum[k] / box.weight : 0;
    box.error += box.weight > 0 ? square[k] - sum[k] * sum[k] / box.weight : 0;
  }
  // Rounding can leave the difference of two nearly equal sums slightly below zero.
  box.error = std::max(box.error, 0.0);
  return box;
}

// Splits `box` in two along its direction of largest spread, where the two halves' errors add up
// least; false when it holds a single colour.
bool split(std::span<const WeightedColour> colours, std::span<int> order, const Box& box, Box& low,
           Box& high) {
  if (box.end - box.begin < 2) return false;
  std::array<double, 3> spread{};
  for (int i = box.begin; i < box.end; ++i) {
    const WeightedColour& c = colours[order[i]];
    const auto v = components(c.lab);
    for (int k = 0; k < 3; ++k) spread[k] += c.weight * (v[k] - box.mean[k]) * (v[k] - box.mean[k]);
  }
  // max_element returns the first of equal spreads, so lightness wins a tie over a, and a over b.
  const int axis =
      static_cast<int>(std::max_element(spread.begin(), spread.end()) - spread.begin());
  // Only this box's own run is reordered, so the begin and end of every other box stay true.
  std::sort(order.begin() + box.begin, order.begin() + box.end, [&](int x, int y) {
    const float vx = components(colours[x].lab)[axis], vy = components(colours[y].lab)[axis];
    return vx != vy ? vx < vy : x < y;
  });
  // Prefix sums of weight, weighted components and weighted squares, for each place of the cut.
  const int n = box.end - box.begin;
  double w = 0;
  std::array<double, 3> s{}, q{};
  double best = 0;
  // The number of colours on the low side; 0 means that no cut has been found yet.
  int cut = 0;
  for (int i = 0; i + 1 < n; ++i) {
    const WeightedColour& c = colours[order[box.begin + i]];
    const auto v = components(c.lab);
    w += c.weight;
    for (int k = 0; k < 3; ++k) s[k] += c.weight * v[k], q[k] += c.weight * v[k] * v[k];
    // A cut between two equal values would not separate them.
    if (components(colours[order[box.begin + i + 1]].lab)[axis] == v[axis]) continue;
    const double rest_w = box.weight - w;
    if (rest_w <= 0) continue;
    double e = 0;
    for (int k = 0; k < 3; ++k) {
      // The high side's sum is the box's total less the prefix, which spares a second pass. For
      // values 0, 1 and 10 of weight 1, a cut after the first gives e = -(0 + 121 / 2) = -60.5 and
      // one after the second gives -(1 / 2 + 100) = -100.5, so 10 is split off.
      const double rest_s = box.mean[k] * box.weight - s[k];
      // The low side's error plus the high side's; the squares' sum is the same for every cut.
      e -= s[k] * s[k] / w + rest_s * rest_s / rest_w;
    }
    if (cut == 0 || e < best) best = e, cut = i + 1;
  }
  if (cut == 0) return false;
  low = measured(colours, order, box.begin, box.begin + cut);
  high = measured(colours, order, box.begin + cut, box.end);
  return true;
}

// Returns fewer than `count` means when no box with an error is left to split. Each turn of the
// loop either adds a box or marks one as whole, so it ends.
std::vector<Lab> variance_split(std::span<const WeightedColour> colours, int count) {
  std::vector<int> order(colours.size());
  std::iota(order.begin(), order.end(), 0);
  std::vector<Box> boxes = {measured(colours, order, 0, static_cast<int>(colours.size()))};
  std::vector<bool> whole(1, false);  // boxes that cannot be split
  while (static_cast<int>(boxes.size()) < count) {
    int worst = -1;
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
      if (!whole[i] && boxes[i].error > 0 && (worst < 0 || boxes[i].error > boxes[worst].error))
        worst = i;
    if (worst < 0) break;
    Box low, high;
    if (!split(colours, order, boxes[worst], low, high)) {
      whole[worst] = true;
      continue;
    }
    // The low half takes the old box's place and the high half goes last; `whole` must grow with
    // `boxes`, as both are read by the same index.
    boxes[worst] = low;
    boxes.push_back(high);
    whole.push_back(false);
  }
  std::vector<Lab> means;
  for (const Box& b : boxes)
    means.push_back({static_cast<float>(b.mean[0]), static_cast<float>(b.mean[1]),
                     static_cast<float>(b.mean[2])});
  return means;
}

}  // namespace

NearestColour::NearestColour(std::span<const Lab> palette) {
  index_.resize(palette.size());
  std::iota(index_.begin(), index_.end(), 0);
  // Sorts the indices first and copies the colours after, so that sorted_[p] is the palette's
  // colour index_[p].
  std::sort(index_.begin(), index_.end(), [&](int x, int y) {
    return palette[x].l != palette[y].l ? palette[x].l < palette[y].l : x < y;
  });
  for (const int i : index_) sorted_.push_back(palette[i]);
}

int NearestColour::nearest(const Lab& lab) const {
  float distance = 0;
  return nearest(lab, -1, distance);
}

// `guess` is a palette index, or -1 for none. It only sets an early bound for the search and does
// not change the answer, since equal distances go to the lower index. An empty palette gives 0
// with distance 0.
int NearestColour::nearest(const Lab& lab, int guess, float& distance) const {
  const int n = static_cast<int>(sorted_.size());
  int best = -1;  // a place in sorted_
  float best_d = 0;
  const auto consider = [&](int p) {
    const float d = distance2(sorted_[p], lab);
    if (best < 0 || d < best_d || (d == best_d && index_[p] < index_[best])) best = p, best_d = d;
  };
  if (guess >= 0) {
    const int p = static_cast<int>(std::find(index_.begin(), index_.end(), guess) - index_.begin());
    if (p < n) consider(p);
  }
  const int start =
      static_cast<int>(std::lower_bound(sorted_.begin(), sorted_.end(), lab.l,
                                        [](const Lab& c, float l) { return c.l < l; }) -
                       sorted_.begin());
  for (int up = start, down = start - 1; up < n || down >= 0;) {
    bool went = false;
    if (up < n) {
      const float dl = sorted_[up].l - lab.l;
      // The lightness difference alone bounds the distance from below: with best_d at 0.01, this
      // side closes once lightness differs by more than 0.1. Equality goes on, as an equally near
      // colour may have a lower index.
      if (best < 0 || dl * dl <= best_d) {
        consider(up++);
        went = true;
      } else {
        up = n;
      }
    }
    if (down >= 0) {
      const float dl = lab.l - sorted_[down].l;
      if (best < 0 || dl * dl <= best_d) {
        consider(down--);
        went = true;
      } else {
        down = -1;
      }
    }
    if (!went) break;
  }
  distance = best_d;
  return best < 0 ? 0 : index_[best];
}

std::vector<WeightedColour> distinct_colours(std::span<const Lab> labs) {
  std::vector<Lab> sorted(labs.begin(), labs.end());
  // Brings equal colours together, so comparing with the last one put out is enough to merge them.
  std::sort(sorted.begin(), sorted.end(), lab_less);
  std::vector<WeightedColour> out;
  for (const Lab& c : sorted) {
    if (!out.empty() && lab_equal(out.back().lab, c))
      out.back().weight += 1;
    else
      out.push_back({c, 1});
  }
  return out;
}

std::vector<Rgb6> build_palette(std::span<const WeightedColour> colours, int count) {
  if (colours.empty() || count <= 0) return {};
  std::vector<Lab> centres = variance_split(colours, count);
  // `dac` and `shown` run parallel to `centres`, `nearest` and `error` parallel to `colours`.
  std::vector<Rgb6> dac(centres.size());
  std::vector<Lab> shown(centres.size());
  std::vector<int> nearest(colours.size(), -1);
  std::vector<float> error(colours.size(), 0);
  for (int step = 0; step <= kLloydSteps; ++step) {
    // The palette as the DAC shows it, each colour once.
    for (std::size_t i = 0; i < centres.size(); ++i) {
      dac[i] = nearest_dac_colour(centres[i]);
      shown[i] = oklab_of(dac[i]);
    }
    std::vector<int> order(centres.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<bool> repeated(centres.size(), false);
    // With the index as the last key, the lowest-numbered of several centres on one DAC colour
    // stays and the later ones count as repeats.
    std::sort(order.begin(), order.end(), [&](int x, int y) {
      const Rgb6 a = dac[x], b = dac[y];
      return std::tie(a.r, a.g, a.b, x) < std::tie(b.r, b.g, b.b, y);
    });
    for (std::size_t i = 1; i < order.size(); ++i)
      if (dac[order[i]] == dac[order[i - 1]]) repeated[order[i]] = true;
    // Each colour to its nearest shown palette colour; repeats take no colours.
    std::vector<Lab> live;
    // Leads from a place in `live` back to the centre's own index, which `nearest` must hold.
    std::vector<int> live_index;
    for (std::size_t i = 0; i < centres.size(); ++i)
      if (!repeated[i]) live.push_back(shown[i]), live_index.push_back(static_cast<int>(i));
    const NearestColour search(live);
    for (std::size_t c = 0; c < colours.size(); ++c) {
      float d = 0;
      nearest[c] = live_index[search.nearest(colours[c].lab, -1, d)];
      error[c] = d * colours[c].weight;
    }
    // The last pass only assigns, so 12 moves come with 13 assignments and `nearest` matches the
    // final `dac`.
    if (step == kLloydSteps) break;
    // Each palette colour to the mean of its colours.
    std::vector<std::array<double, 3>> sum(centres.size(), {0, 0, 0});
    std::vector<double> weight(centres.size(), 0);
    for (std::size_t c = 0; c < colours.size(); ++c) {
      const auto v = components(colours[c].lab);
      // The means are taken from the colours themselves, not their DAC roundings, so a centre may
      // lie between two DAC levels until the next pass rounds it.
      for (int k = 0; k < 3; ++k) sum[nearest[c]][k] += colours[c].weight * v[k];
      weight[nearest[c]] += colours[c].weight;
    }
    // An entry that serves no colour (a repeat, or one left empty) goes to the colour worst
    // served, which then has an entry of its own.
    std::vector<std::size_t> worst;
    if (std::find(weight.begin(), weight.end(), 0.0) != weight.end()) {
      worst.resize(colours.size());
      std::iota(worst.begin(), worst.end(), 0);
      std::sort(worst.begin(), worst.end(), [&](std::size_t x, std::size_t y) {
        return error[x] != error[y] ? error[x] > error[y] : x < y;
      });
    }
    std::size_t next_worst = 0;
    for (std::size_t i = 0; i < centres.size(); ++i) {
      if (weight[i] > 0) {
        centres[i] = {static_cast<float>(sum[i][0] / weight[i]),
                      static_cast<float>(sum[i][1] / weight[i]),
                      static_cast<float>(sum[i][2] / weight[i])};
      } else if (next_worst < worst.size() && error[worst[next_worst]] > 0) {
        // Each free entry takes the next colour down the list. Once the remaining errors are zero,
        // the entry keeps its old place.
        centres[i] = colours[worst[next_worst++]].lab;
      }
    }
  }
  // The palette: every DAC colour that serves a colour, once.
  std::vector<Rgb6> palette;
  std::vector<bool> serves(centres.size(), false);
  // Repeats are never in `nearest`, so they drop out here along with the entries left empty, and
  // the palette may be shorter than `count`.
  for (const int n : nearest) serves[n] = true;
  for (std::size_t i = 0; i < centres.size(); ++i)
    if (serves[i] && std::find(palette.begin(), palette.end(), dac[i]) == palette.end())
      palette.push_back(dac[i]);
  return palette;
}

}  // namespace mode13::authoring
