#pragma once

// Keeps the sound that is queued ahead of a device at a steady, short lead. A real-time host
// queues each refresh's samples and the device takes them in blocks at its own clock, which is
// never quite the wall clock that paces the show (a fraction of a per mille apart), and a sound
// server may start a stream only a while after it was opened. So before each refresh's samples
// the keeper looks at what is still queued:
// - until the device has started taking samples, the queue is held at the first lead (sound
//   for that time could not be heard on time anyway);
// - then over each window of refreshes the lowest the queue was is the lead that protects
//   against running dry: the keeper keeps it near a small margin by leaving out or repeating
//   one sample of a refresh now and then (inaudible), and drops the excess at once when the
//   device has fallen far behind (it was held up);
// - when the device ran dry it leads again with silence, and what the host then catches up with
//   (late) is dropped at the end of the next window.
// A host queues the first lead's silence when the device opens (lead()), then each refresh's
// samples through keep().

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace mode13::host {

class LeadKeeper {
 public:
  enum class Start {
    // The device has just opened: it takes a block at once, and a sound server may start the
    // stream only a while later; until it has taken more, what the show makes is dropped.
    opening,
    // The device plays already (a browser's audio graph that runs): it takes the samples queued
    // after the first lead from the first.
    playing,
  };

  // The device takes `block` samples at a time (at most 1024 at 48 kHz: a third of a larger
  // block would lie over kBehindMs), `rate` a second.
  LeadKeeper(int block, int rate, Start start = Start::opening);

  // What should be left in the queue at its lowest seen: the device takes whole blocks between
  // two refreshes, so the lowest seen over a window may lie up to a third of a block over the
  // lowest there was; and a host may wake a little late, by up to this much.
  static constexpr int kLateWakeUs = 1500;
  // The margin, in samples: for blocks of 1024 samples at 48 kHz, 7.1 ms and 1.5 ms.
  int margin() const { return margin_; }
  // How far from the margin the low point may stray before the keeper slips a sample.
  static constexpr int kNearMs = 1;
  // A low point this far over the margin is dropped at once.
  static constexpr int kBehindMs = 10;
  static constexpr int kWindow = 32;  // refreshes: 0.46 s

  // What to do with the next refresh's samples.
  struct Step {
    int silence = 0;       // queue this much silence first
    std::size_t drop = 0;  // leave out this many samples at the start
    int slip = 0;          // +1: leave out one more sample, -1: repeat one (in the middle)
  };

  // `queued`: what the device still had queued; `samples`: how many the refresh brings.
  Step next(int queued, std::size_t samples);

  // Queues the first lead's silence through `put`, which takes consecutive pieces of what to
  // queue, in order.
  template <class Put>
  void lead(Put&& put) const {
    put_silence(first_lead(), put);
  }

  // Queues a refresh's `samples` through `put` as next() says: the silence first, then the
  // samples less those dropped, one sample left out or repeated in the middle for a slip.
  // Returns the step taken.
  template <class Put>
  Step keep(int queued, std::span<const std::int16_t> samples, Put&& put) {
    const Step step = next(queued, samples.size());
    put_silence(step.silence, put);
    samples = samples.subspan(std::min(step.drop, samples.size()));
    const std::size_t middle = samples.size() / 2;
    if (step.slip > 0) {  // one sample left out
      put(samples.first(middle));
      put(samples.subspan(middle + 1));
    } else if (step.slip < 0) {  // one sample twice
      put(samples.first(middle + 1));
      put(samples.subspan(middle));
    } else if (!samples.empty()) {
      put(samples);
    }
    return step;
  }

  // The silence to queue when the device opens (or ran dry), before the first refresh: three
  // blocks, since a device that starts takes one or two at once and the keeper has not yet seen
  // a window of refreshes; for a device that plays already, half a block over the margin, low
  // enough that the first window's low point lies within kBehindMs of the margin.
  int first_lead() const { return start_ == Start::playing ? block_ / 2 + margin_ : 3 * block_; }
  std::uint64_t underruns() const { return underruns_; }
  // The device takes samples as they come: a whole window has passed since it started, with
  // nothing dropped.
  bool steady() const { return steady_; }

 private:
  void end_window();
  template <class Put>
  static void put_silence(int samples, Put& put) {
    static constexpr std::array<std::int16_t, 1024> kZeros{};
    for (; samples > 0; samples -= static_cast<int>(kZeros.size()))
      put(std::span(kZeros).first(
          std::min<std::size_t>(static_cast<std::size_t>(samples), kZeros.size())));
  }

  int block_;
  Start start_;
  int per_ms_;  // samples a millisecond
  int margin_;
  int after_ = 0;           // what the queue held after the last step
  std::int64_t taken_ = 0;  // by the device since it opened, until it has started
  bool started_ = false;
  int low_ = 0;  // the lowest `queued` of the window so far
  int calls_ = 0;
  int slip_ = 0;             // the slip for every refresh of this window
  std::size_t to_drop_ = 0;  // samples still to leave out
  bool steady_ = false;
  bool catching_up_ = false;  // the device ran dry, and has taken nothing since
  std::uint64_t underruns_ = 0;
};

}  // namespace mode13::host
