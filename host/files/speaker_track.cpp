/*
 * Renders each piece into a reused buffer, then appends it to the WAV.
 */
#include "host/files/speaker_track.hpp"

namespace mode13::host {

void SpeakerTrack::take(const pc::PitSpeaker& speaker, pc::Nanos t) {
  samples_.clear();
  synth_.render_to(speaker, t, samples_);
  wav_.append(samples_);
}

}  // namespace mode13::host
