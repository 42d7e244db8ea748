#pragma once

// The show's tune from an author's file: MML text, a Standard MIDI File, or a raw .song of the
// song area's bytes.

#include <cstdint>
#include <span>
#include <string>

#include "authoring/diagnostics/diagnostics.hpp"
#include "authoring/diagnostics/range_checks.hpp"
#include "authoring/tune/midi_tune.hpp"
#include "content/show_content.hpp"

namespace mode13::authoring {

enum class TuneFormat {
  mml,   // any name not below
  midi,  // ".mid", ".midi" (in any case)
  song,  // ".song": the 10000 bytes of the song area as they stand
};

TuneFormat tune_format_of(const std::string& file_name);

// Reads the tune in `format`. The records of a .song are checked against the ranges the tune
// player defines, as settings are; a MIDI file's notes are those that `midi` chooses.
bool read_tune_file(std::span<const std::uint8_t> bytes, const std::string& shown_name,
                    TuneFormat format, const MidiChoice& midi, Song& song, RangeChecks& context);

}  // namespace mode13::authoring
