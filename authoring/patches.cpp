/*
 * Compares two contents byte by byte and gathers the differences into patches, each an offset with
 * the wanted bytes from there.
 */
#include "authoring/patches.hpp"

#include <cstddef>

namespace mode13::authoring {

namespace {

// Differences at 10 and 18 share a patch (7 equal bytes between); at 10 and 19 they make two.
constexpr std::size_t kJoinGap = 8;

}  // namespace

std::vector<PayloadPatch> payload_differences(const ShowContent& built, const ShowContent& wanted) {
  const auto* a = reinterpret_cast<const std::uint8_t*>(&built);
  const auto* b = reinterpret_cast<const std::uint8_t*>(&wanted);
  std::vector<PayloadPatch> patches;
  std::size_t i = 0;
  while (i < kPayloadSize) {
    if (a[i] == b[i]) {
      ++i;
      continue;
    }
    std::size_t end = i + 1, equal_run = 0;
    for (std::size_t j = end; j < kPayloadSize && equal_run < kJoinGap; ++j) {
      if (a[j] == b[j]) {
        ++equal_run;
      } else {
        equal_run = 0;
        // Stays just past the last difference, leaving out trailing equal bytes.
        end = j + 1;
      }
    }
    patches.push_back({i, std::vector<std::uint8_t>(b + i, b + end)});
    i = end;
  }
  return patches;
}

}  // namespace mode13::authoring
