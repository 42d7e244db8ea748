#include "machine/pc/speaker_synth.hpp"

#include <algorithm>
#include <limits>
#include <numeric>

namespace mode13::pc {

namespace {

// Positions on the sample grid are exact rationals: show time t (ns) lies at t x 48000 / 10^9
// samples, timer clock c at c x 48000 / 1193180 samples. Both in lowest terms.
struct Ratio {
  std::uint64_t num;
  std::uint64_t den;
};
constexpr Ratio reduced(std::uint64_t num, std::uint64_t den) {
  const std::uint64_t g = std::gcd(num, den);
  return {num / g, den / g};
}
constexpr Ratio kSamplesPerNs = reduced(SpeakerSynth::kSampleRate, kNanosPerSecond);
constexpr Ratio kSamplesPerClock = reduced(SpeakerSynth::kSampleRate, kTimerInputHz);
static_assert(kSamplesPerNs.num == 3 && kSamplesPerNs.den == 62500);
static_assert(kSamplesPerClock.num == 2400 && kSamplesPerClock.den == 59659);

// The table's rows split a sample into kStepPhases; the fraction's low bits interpolate.
constexpr int kPhaseBits = 8;
static_assert(1 << kPhaseBits == kStepPhases);
constexpr int kBlendBits = 32 - kPhaseBits;
constexpr std::uint32_t kBlendMask = (std::uint32_t{1} << kBlendBits) - 1;

}  // namespace

SpeakerSynth::SamplePosition SpeakerSynth::position_at_ns(Nanos t) {
  const std::uint64_t v = t * kSamplesPerNs.num;
  return {v / kSamplesPerNs.den,
          static_cast<std::uint32_t>(((v % kSamplesPerNs.den) << 32) / kSamplesPerNs.den)};
}

SpeakerSynth::SamplePosition SpeakerSynth::position_at_clock(std::uint64_t clock) {
  const std::uint64_t v = clock * kSamplesPerClock.num;
  return {v / kSamplesPerClock.den,
          static_cast<std::uint32_t>(((v % kSamplesPerClock.den) << 32) / kSamplesPerClock.den)};
}

void SpeakerSynth::render_to(const PitSpeaker& speaker, Nanos t, std::vector<std::int16_t>& out) {
  // Sample n lies at n x 10^9 / 48000 ns; it is due when that is before t.
  const std::uint64_t due = (t * kSamplesPerNs.num + kSamplesPerNs.den - 1) / kSamplesPerNs.den;
  if (due <= next_sample_) return;

  // Changes the log dropped before this synth read them are lost (see PitSpeaker::kKeptChanges).
  next_change_ = std::max(next_change_, speaker.first_kept());
  const std::vector<SpeakerChange>& log = speaker.changes();

  // Sample n is shaped by the edges before position n (an edge's step starts at the sample after
  // it), so the edges up to position due - 1 make every due sample final. Changes and the
  // counter's flips are taken in time order, a flip first when both fall on the same instant.
  for (;;) {
    const SpeakerChange* change =
        next_change_ < speaker.change_count() ? &log[next_change_ - speaker.first_kept()] : nullptr;
    SamplePosition at;
    int step = 0;
    if (wave_.counting() && (change == nullptr || wave_.flips_before(*change))) {
      at = position_at_clock(wave_.next_flip_clock());
      if (at.index + 1 >= due) break;
      step = wave_.flip();
    } else if (change != nullptr) {
      at = position_at_ns(change->t);
      if (at.index + 1 >= due) break;
      ++next_change_;
      step = wave_.apply(*change);
    } else {
      break;
    }
    if (step != 0) place_step(at, step, out);
  }
  emit_until(due, out);
}

void SpeakerSynth::place_step(SamplePosition at, int delta, std::vector<std::int16_t>& out) {
  // An edge behind samples already rendered (a change stamped before the time rendered to) is
  // heard from the next sample on.
  if (at.index + 1 < next_sample_) at = {next_sample_ - 1, 0};
  emit_until(at.index + 1, out);

  const auto& rows = step_->rows;
  const std::size_t q = at.fraction >> kBlendBits;
  const std::int64_t blend = at.fraction & kBlendMask;
  const std::uint64_t first = at.index + 1;
  for (int j = 0; j < kStepTaps; ++j) {
    const std::int64_t a = rows[q][j];
    const std::int64_t b = rows[q + 1][j];
    const std::int64_t value = a + (((b - a) * blend) >> kBlendBits);
    rising_[(first + j) % kRing] += delta * value;
  }
  completing_[(first + kStepTaps) % kRing] += delta;
}

void SpeakerSynth::emit_until(std::uint64_t end, std::vector<std::int16_t>& out) {
  constexpr std::int64_t kLow = std::numeric_limits<std::int16_t>::min();
  constexpr std::int64_t kHigh = std::numeric_limits<std::int16_t>::max();
  for (; next_sample_ < end; ++next_sample_) {
    const std::size_t slot = next_sample_ % kRing;
    settled_level_ += completing_[slot];
    completing_[slot] = 0;
    const std::int64_t in = settled_level_ * kStepUnit + rising_[slot];
    rising_[slot] = 0;
    const std::int64_t filtered =
        previous_out_ - ((previous_out_ + (1 << (kDcBlockerShift - 1))) >> kDcBlockerShift) +
        (in - previous_in_);
    previous_in_ = in;
    previous_out_ = filtered;
    const std::int64_t sample = (filtered * kSwing + kStepUnit / 2) >> kStepUnitBits;
    out.push_back(static_cast<std::int16_t>(std::clamp(sample, kLow, kHigh)));
  }
}

}  // namespace mode13::pc
