/*
 * Passes speaker samples through a track into a WAV until commit() closes the recording.
 */
#include "host/files/speaker_recording.hpp"

namespace mode13::host {

SpeakerRecording::SpeakerRecording(const std::string& path)
    : file_(path), wav_(file_.stream(), pc::SpeakerSynth::kSampleRate) {}

void SpeakerRecording::take(const pc::PitSpeaker& speaker, pc::Nanos t) {
  if (!committed_) track_.take(speaker, t);
}

void SpeakerRecording::commit(const pc::PitSpeaker& speaker, pc::Nanos end) {
  take(speaker, end);
  wav_.finish();
  file_.commit();
  // Set last, because the take() above adds nothing once this is true.
  committed_ = true;
}

}  // namespace mode13::host
