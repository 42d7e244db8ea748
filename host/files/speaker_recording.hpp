#pragma once

// The speaker's sound of a run as a WAV file, taken piece by piece as the run goes (a host calls
// take() at every refresh), so memory stays bounded however long the show runs. The file appears
// under its name only when commit() has written it completely.

#include <string>

#include "host/files/speaker_track.hpp"
#include "io/output_file.hpp"
#include "io/wav_writer.hpp"
#include "machine/pc/software_pc.hpp"

namespace mode13::host {

class SpeakerRecording {
 public:
  // "-" writes the WAV to standard output as a stream. Throws std::runtime_error naming the path.
  explicit SpeakerRecording(const std::string& path);

  // Adds the samples of show time up to `t`; nothing once the recording is committed.
  void take(const pc::PitSpeaker& speaker, pc::Nanos t);

  // Takes the rest up to `end`, completes the WAV and puts it in place. The file is closed then:
  // refreshes that the run hands over afterwards (the final screen after the exit) add nothing.
  void commit(const pc::PitSpeaker& speaker, pc::Nanos end);

  bool committed() const { return committed_; }

  // True when the sound was longer than a WAV can hold and its end was dropped.
  bool truncated() const { return wav_.truncated(); }

 private:
  io::OutputFile file_;
  io::WavWriter wav_;
  SpeakerTrack track_{wav_};
  bool committed_ = false;
};

}  // namespace mode13::host
