#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mode13::host {

// A list of frame numbers such as 1-100,250,300-310: single frames and inclusive ranges, each
// frame 1 or more, separated by commas.
class FrameList {
 public:
  // nullopt when `text` is malformed; `error` then says what is wrong.
  static std::optional<FrameList> parse(std::string_view text, std::string& error);

  bool contains(std::uint64_t frame) const;
  bool empty() const { return ranges_.empty(); }
  std::uint64_t last() const;  // the highest frame listed; 0 when empty

 private:
  struct Range {
    std::uint64_t first;
    std::uint64_t last;
  };
  std::vector<Range> ranges_;  // sorted by first, merged where they touch
};

}  // namespace mode13::host
