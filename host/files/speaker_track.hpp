#pragma once

// The speaker's samples of a run appended to a WAV as the run goes: a host calls take() at every
// refresh, so memory stays bounded however long the show runs, and no change of the speaker
// drops out of its log before it is heard.

#include <cstdint>
#include <vector>

#include "io/wav_writer.hpp"
#include "machine/pc/software_pc.hpp"
#include "machine/pc/speaker_synth.hpp"

namespace mode13::host {

class SpeakerTrack {
 public:
  explicit SpeakerTrack(io::WavWriter& wav) : wav_(wav) {}

  // Adds the samples of show time up to `t`.
  void take(const pc::PitSpeaker& speaker, pc::Nanos t);

 private:
  io::WavWriter& wav_;
  pc::SpeakerSynth synth_;
  std::vector<std::int16_t> samples_;
};

}  // namespace mode13::host
