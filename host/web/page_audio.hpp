#pragma once

// The speaker's sound to the page's Web Audio graph, kept a short and steady lead ahead of it as
// the window keeps its device's queue (lead_keeper.hpp): the driver's 48 kHz samples are gathered
// and handed to the page in one piece before each return to the browser, and the page schedules
// them back to back on the graph's clock, never two at once. While the graph does not play (no
// sound device, or the browser has not started it yet) the samples are dropped, as nothing could
// play them on time; once it plays, the keeper starts afresh with the first lead's silence.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/realtime/driver_parts.hpp"
#include "host/realtime/lead_keeper.hpp"

namespace mode13::host {

class PageAudio final : public AudioSink {
 public:
  // The graph is taken to play blocks of this many samples (21.3 ms): browsers render 10 to
  // 20 ms at a time, and an animation frame may come a few milliseconds late; the keeper's lead
  // covers a third of it and its first lead three blocks.
  static constexpr int kBlock = 1024;
  // The show's first samples are kept as it made them, for the page's test hook: 5 s.
  static constexpr std::size_t kKeptSamples = 5 * kSampleRate;

  PageAudio() { first_.reserve(kKeptSamples); }

  void queue(std::span<const std::int16_t> samples) override;

  // Hands the samples gathered so far to the page.
  void flush();

  // The show's samples from show time 0, before the keeper (at most kKeptSamples).
  std::span<const std::int16_t> first_samples() const { return first_; }
  // How many samples the show has made, and how many of them never went to the graph (made
  // while it did not play, or left out by the keeper).
  std::uint64_t made() const { return made_; }
  std::uint64_t dropped() const { return dropped_; }

 private:
  void put(std::span<const std::int16_t> samples);

  std::optional<LeadKeeper> keeper_;  // while the graph plays
  std::vector<std::int16_t> gathered_;
  std::vector<std::int16_t> first_;
  std::uint64_t made_ = 0;
  std::uint64_t dropped_ = 0;
};

}  // namespace mode13::host
