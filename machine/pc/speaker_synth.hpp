#pragma once

// The speaker's sound: the square wave of timer channel 2, gated by port 61h, as 48 kHz mono
// samples, built from the speaker's time-stamped changes.
//
// Every edge of the speaker's input (speaker_wave.hpp) becomes a band-limited step placed at the
// edge's exact instant, so the highest notes sound without aliasing; a DC-blocking high-pass
// (first order, 3.7 Hz) then centres the wave as a real speaker's coupling does. All arithmetic
// is integer: the same changes give the same samples whether they are rendered in one call or
// in many.

#include <array>
#include <cstdint>
#include <vector>

#include "machine/pc/band_limited_step.hpp"
#include "machine/pc/pit_speaker.hpp"
#include "machine/pc/speaker_wave.hpp"
#include "machine/pc/timing.hpp"

namespace mode13::pc {

class SpeakerSynth {
 public:
  static constexpr int kSampleRate = kStepSampleRate;

  // The sound lags the speaker by half a band-limited step: an edge at show time t is centred on
  // the sample of time t + kDelaySamples / 48000 s (0.33 ms).
  static constexpr int kDelaySamples = kStepTaps / 2;

  // The DC blocker: out[n] = in[n] - in[n-1] + (1 - 2^-11) out[n-1], a first-order high-pass
  // whose corner is 48000 / (2 pi 2^11) = 3.7 Hz.
  static constexpr int kDcBlockerShift = 11;

  // A full swing of the cone, from rest to pushed out, in sample units: 0.8 of full scale. After
  // the high-pass a steady tone swings +-0.4 of full scale, and a note's first step (a whole swing
  // before the high-pass has centred it, plus the band-limited step's overshoot) stays below full
  // scale. Samples are saturated at full scale all the same.
  static constexpr int kSwing = 26214;

  // Appends to `out` every sample whose time (n / 48000 s for sample n) lies before show time
  // `t` and has not been rendered yet. The same changes always give the same samples. Sample n
  // depends only on changes before its time, so `t` may be any time before which the speaker can
  // no longer change: the PC's current time, or the time of its next event while it waits. A
  // change that enters the log after samples past its time were rendered is heard from the next
  // sample on.
  void render_to(const PitSpeaker& speaker, Nanos t, std::vector<std::int16_t>& out);

  std::uint64_t samples_rendered() const { return next_sample_; }

 private:
  // A position on the sample grid: sample `index` plus fraction / 2^32 of a sample.
  struct SamplePosition {
    std::uint64_t index = 0;
    std::uint32_t fraction = 0;
  };

  static constexpr std::size_t kRing = 64;  // pending samples; at least kStepTaps + 1
  static_assert(kRing >= kStepTaps + 1 && (kRing & (kRing - 1)) == 0);

  static SamplePosition position_at_ns(Nanos t);
  static SamplePosition position_at_clock(std::uint64_t clock);

  void place_step(SamplePosition at, int delta, std::vector<std::int16_t>& out);
  void emit_until(std::uint64_t end, std::vector<std::int16_t>& out);

  const BandLimitedStep* step_ = &band_limited_step();
  SpeakerWave wave_;
  std::uint64_t next_change_ = 0;  // number of the speaker's next change to apply
  std::uint64_t next_sample_ = 0;

  // For each pending sample (by index modulo kRing): the sum of the steps still rising over it,
  // and the whole steps that are complete from it on.
  std::array<std::int64_t, kRing> rising_{};
  std::array<std::int32_t, kRing> completing_{};
  std::int64_t settled_level_ = 0;  // sum of the complete steps, in whole steps

  // The high-pass's previous input and output, in step units (kStepUnit a whole swing).
  std::int64_t previous_in_ = 0;
  std::int64_t previous_out_ = 0;
};

}  // namespace mode13::pc
