#include "authoring/folder/patches.hpp"

#include <cstddef>
#include <cstring>

namespace mode13::authoring {

namespace {

constexpr std::size_t kJoinGap = 8;

// The first byte from `i` on where the two differ, or kPayloadSize: equal stretches are passed a
// block at a time, since most of two payloads are the same.
std::size_t next_difference(const std::uint8_t* a, const std::uint8_t* b, std::size_t i) {
  constexpr std::size_t kBlock = 256;
  while (i + kBlock <= kPayloadSize && std::memcmp(a + i, b + i, kBlock) == 0) i += kBlock;
  while (i < kPayloadSize && a[i] == b[i]) ++i;
  return i;
}

}  // namespace

std::vector<PayloadPatch> payload_differences(const ShowContent& built, const ShowContent& wanted) {
  const auto* a = reinterpret_cast<const std::uint8_t*>(&built);
  const auto* b = reinterpret_cast<const std::uint8_t*>(&wanted);
  std::vector<PayloadPatch> patches;
  for (std::size_t i = next_difference(a, b, 0); i < kPayloadSize; i = next_difference(a, b, i)) {
    std::size_t end = i + 1, equal_run = 0;
    for (std::size_t j = end; j < kPayloadSize && equal_run < kJoinGap; ++j) {
      if (a[j] == b[j]) {
        ++equal_run;
      } else {
        equal_run = 0;
        end = j + 1;
      }
    }
    patches.push_back({i, std::vector<std::uint8_t>(b + i, b + end)});
    i = end;
  }
  return patches;
}

}  // namespace mode13::authoring
