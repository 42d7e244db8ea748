/*
 * Ranks candidate names by edit distance and words the closest as a question. did_you_mean asks
 * near_names, which discards candidates by length before paying for edit_distance and keeps those
 * that tie for the smallest distance.
 */
#include "authoring/settings/near_names.hpp"

#include <algorithm>

namespace mode13::authoring {

namespace {

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whole thirds, held to 1-2: five letters allow 1 edit, six or more allow 2.
int allowance(std::string_view written) {
  return std::clamp(static_cast<int>(written.size()) / 3, 1, 2);
}

}  // namespace

int edit_distance(std::string_view a, std::string_view b) {
  // Three rows of the dynamic programme: the one before the previous is needed for swaps.
  const std::size_t m = b.size();
  std::vector<int> before(m + 1), previous(m + 1), current(m + 1);
  for (std::size_t j = 0; j <= m; ++j) previous[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= m; ++j) {
      const bool same = lower(a[i - 1]) == lower(b[j - 1]);
      int d = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
      // "ab" against "ba" costs 1 through the row two back, where two changes would cost 2.
      if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) &&
          lower(a[i - 2]) == lower(b[j - 1]))
        d = std::min(d, before[j - 2] + 1);
      current[j] = d;
    }
    // Rotates the rows: the finished one becomes `previous`, and the oldest is left in `current`
    // to be overwritten.
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[m];
}

std::vector<std::string_view> near_names(std::string_view written,
                                         std::span<const std::string_view> candidates) {
  // This match minds capitals, so "Fit" is still offered "fit", at distance 0.
  if (std::find(candidates.begin(), candidates.end(), written) != candidates.end()) return {};
  int best = allowance(written) + 1;
  std::vector<std::string_view> out;
  for (const std::string_view candidate : candidates) {
    // The lengths alone tell that a long name is close to no short one.
    const auto longer = std::max(written.size(), candidate.size());
    if (longer - std::min(written.size(), candidate.size()) >
        static_cast<std::size_t>(allowance(written)))
      continue;
    const int d = edit_distance(written, candidate);
    if (d > best) continue;
    if (d < best) out.clear();
    best = d;
    // `best` starts one above the allowance, so a distance just over it gets this far and must be
    // refused here.
    if (d <= allowance(written) && std::find(out.begin(), out.end(), candidate) == out.end())
      out.push_back(candidate);
  }
  return out;
}

std::string did_you_mean(std::string_view written, std::span<const std::string_view> candidates,
                         bool quote) {
  const std::vector<std::string_view> near = near_names(written, candidates);
  if (near.empty()) return {};
  std::string out = "did you mean ";
  for (std::size_t k = 0; k < near.size(); ++k) {
    if (k > 0) out += k + 1 == near.size() ? " or " : ", ";
    if (quote) out += '"';
    out += near[k];
    if (quote) out += '"';
  }
  return out + "?";
}

}  // namespace mode13::authoring
