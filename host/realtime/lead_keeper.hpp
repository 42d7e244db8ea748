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
// - when the device ran dry it leads again with silence.

#include <cstddef>
#include <cstdint>

namespace mode13::host {

class LeadKeeper {
 public:
  // The device takes `block` samples at a time (at most 1024 at 48 kHz: a third of a larger
  // block would lie over kBehindMs), `rate` a second.
  LeadKeeper(int block, int rate);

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

  // The silence to queue when the device opens (or ran dry), before the first refresh: three
  // blocks, since a device that starts takes one or two at once and the keeper has not yet seen
  // a window of refreshes.
  int first_lead() const { return 3 * block_; }
  std::uint64_t underruns() const { return underruns_; }
  // The device takes samples as they come: a whole window has passed since it started, with
  // nothing dropped.
  bool steady() const { return steady_; }

 private:
  void end_window();

  int block_;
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
  std::uint64_t underruns_ = 0;
};

}  // namespace mode13::host
