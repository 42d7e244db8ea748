#pragma once

// The refreshes a headless run hands back as frame dumps: `mode13 run --headless --dump-frames`
// and the web page's test hook take the same lists, with the same limits.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/pc/timing.hpp"

namespace mode13::host {

// A headless run stops a show still going at 600 s of show time unless told otherwise.
inline constexpr pc::Nanos kHeadlessTimeLimit = 600 * pc::kNanosPerSecond;

// A list of frame numbers such as 1-100,250,300-310: single frames and inclusive ranges, each
// frame 1 or more, separated by commas.
class FrameList {
 public:
  // nullopt when `text` is malformed; `error` then says what is wrong.
  static std::optional<FrameList> parse(std::string_view text, std::string& error);

  // One frame number of a list: 1 or more, at most 12 digits; nullopt for anything else.
  static std::optional<std::uint64_t> parse_frame(std::string_view text);

  bool contains(std::uint64_t frame) const;
  bool empty() const { return ranges_.empty(); }
  std::uint64_t last() const;   // the highest frame listed; 0 when empty
  std::uint64_t count() const;  // how many frames are listed

  // Empty when every frame listed comes by show time `stop`, which `stop_text` says in seconds;
  // else why the list is refused: every later frame would repeat the screen at the stop time, so a
  // list that asks for one is a mistake (and one that reaches far would fill the disk).
  std::string past(pc::Nanos stop, std::string_view stop_text) const;

 private:
  struct Range {
    std::uint64_t first;
    std::uint64_t last;
  };
  std::vector<Range> ranges_;  // sorted by first, merged where they touch
};

}  // namespace mode13::host
