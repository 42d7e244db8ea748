#pragma once

#include <string>

#include "machine/pc/timing.hpp"

namespace mode13::tools {

// Makes the output folder `dir` (and the folders above it) unless it is there; throws
// io::OutputPlaceError naming `option` when it is not a folder, cannot be made or is not writable.
// Returns the topmost folder it made ("" when none), for a caller that must take it back.
std::string make_output_dir(const std::string& dir, const char* option);

// An output file's folder must exist and take a new file, and the file must be new or a regular
// file (never a folder, a device, a FIFO, a symbolic link); throws io::OutputPlaceError naming
// `option` otherwise. The folder is tried by making and removing a temporary file in it, as the
// output will be written. With `stream` the name "-" stands for standard output and is always
// usable.
void check_output_file(const std::string& path, const char* option, bool stream = false);

// The most show time whose sound a WAV holds: io::WavWriter::kMaxSamples at the speaker's rate
// (44739.2 s, 12.4 hours).
pc::Nanos longest_wav_sound();

// Refuses, before anything is written, a sound that may run for `longest` when that is more than a
// WAV holds: throws UsageError naming `cause` (the option that makes it so, "--seconds 86400"),
// `holder` (what holds the sound: "a WAV") and the longest that fits.
void check_sound_length(pc::Nanos longest, const std::string& cause, const char* holder);

}  // namespace mode13::tools
