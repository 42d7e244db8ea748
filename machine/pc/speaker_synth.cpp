#include "machine/pc/speaker_synth.hpp"

#include <algorithm>

namespace mode13::pc {

// TEMPORARY stand-in until the band-limited synthesis is built: silence, sample for sample.
void SpeakerSynth::render_to(const PitSpeaker& speaker, Nanos t, std::vector<std::int16_t>& out) {
  (void)speaker;
  // Sample n lies at n x 10^9 / 48000 ns; it is due when that is before t.
  const std::uint64_t due = (t * kSampleRate + kNanosPerSecond - 1) / kNanosPerSecond;
  if (due > next_sample_) out.insert(out.end(), due - next_sample_, 0);
  next_sample_ = std::max(next_sample_, due);
}

}  // namespace mode13::pc
