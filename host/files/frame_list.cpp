/*
 * Turns the text of a frame list into sorted ranges with a gap between neighbours, and answers
 * queries from them. parse() establishes that order once, and contains(), last() and count() rely
 * on it without checking. Parsing stops at the first bad item and returns no partial list.
 */
#include "host/files/frame_list.hpp"

#include <algorithm>
#include <charconv>

namespace mode13::host {

std::optional<std::uint64_t> FrameList::parse_frame(std::string_view s) {
  std::uint64_t frame = 0;
  // Twelve digits cannot overflow 64 bits, and they leave room for the `last + 1` in parse().
  if (s.empty() || s.size() > 12) return std::nullopt;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), frame);
  // The end check rejects trailing characters, so "12x" fails, and so does the "2-3" left over
  // from "1-2-3".
  if (ec != std::errc() || end != s.data() + s.size() || frame < 1) return std::nullopt;
  return frame;
}

std::optional<FrameList> FrameList::parse(std::string_view text, std::string& error) {
  FrameList list;
  std::size_t pos = 0;
  while (true) {
    const std::size_t comma = text.find(',', pos);
    const std::string_view item =
        text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    const std::size_t dash = item.find('-');
    const auto first = parse_frame(item.substr(0, dash));
    // A single frame becomes a range of one; "5-" leaves an empty end, which parse_frame()
    // refuses.
    const auto last = dash == std::string_view::npos ? first : parse_frame(item.substr(dash + 1));
    const bool ok = first && last;
    const Range r{ok ? *first : 0, ok ? *last : 0};
    if (!ok || r.last < r.first) {
      const std::string_view why =
          ok ? "' ends before it starts" : "' is not a frame number (1 or more) or a range A-B";
      error.assign(1, '\'');
      error.append(item.data(), item.size());
      error.append(why.data(), why.size());
      return std::nullopt;
    }
    list.ranges_.push_back(r);
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  std::sort(list.ranges_.begin(), list.ranges_.end(),
            [](const Range& a, const Range& b) { return a.first < b.first; });
  std::vector<Range> merged;
  for (const Range& r : list.ranges_) {
    // The + 1 joins ranges that merely touch: 5-9,1-3,4-6 sorts to 1-3,4-6,5-9 and merges to 1-9.
    // The max keeps 1-10 whole when 2-3 follows it.
    if (!merged.empty() && r.first <= merged.back().last + 1)
      merged.back().last = std::max(merged.back().last, r.last);
    else
      merged.push_back(r);
  }
  list.ranges_ = std::move(merged);
  return list;
}

bool FrameList::contains(std::uint64_t frame) const {
  // Finds the first range starting after `frame`; only the one before it can hold the frame. With
  // 1-100,300-310, frame 250 finds 300-310, and the range before ends at 100: false.
  const auto it = std::upper_bound(ranges_.begin(), ranges_.end(), frame,
                                   [](std::uint64_t f, const Range& r) { return f < r.first; });
  return it != ranges_.begin() && frame <= std::prev(it)->last;
}

std::uint64_t FrameList::last() const {
  return ranges_.empty() ? 0 : ranges_.back().last;
}

std::string FrameList::past(pc::Nanos stop, std::string_view stop_text) const {
  const std::uint64_t by = pc::last_retrace_by(stop);
  // An empty list passes, as its last() is 0.
  if (last() <= by) return {};
  return "frame " + std::to_string(last()) + " comes after the stop time at " +
         std::string(stop_text) + " s, whose last frame is " + std::to_string(by);
}

std::uint64_t FrameList::count() const {
  std::uint64_t n = 0;
  for (const Range& r : ranges_) n += r.last - r.first + 1;
  return n;
}

}  // namespace mode13::host
