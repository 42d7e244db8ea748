#pragma once

// Tunes in Music Macro Language, as BASIC's PLAY statement speaks it, turned into the song area's
// note records.
//
// Commands (letters in either case, blanks and line breaks anywhere between commands, "'" starts
// a comment that runs to the end of the line):
//   A-G [#|+|-] [length] [.]...   a note; # and + raise it a semitone, - lowers it
//   N n [.]...                    note number n: 0 a pause, 1-84 C of octave 0 to B of octave 6
//                                 (85-96: octave 7)
//   P n [.]...                    a pause of length n
//   O n                           octave 0-6, as BASIC's (7: one more, beyond BASIC's)
//   < >                           one octave down, one up
//   L n                           the length of notes written without one: 1-64 (4 a quarter)
//   T n                           tempo, 32-255 quarter notes a minute
//   MN ML MS                      normal (9/10 of the note sounds), legato (all), staccato (8/10)
//   MA n                          articulation 0-10 directly: the last n tenths are silent
//   MF MB                         accepted and ignored (the show's tune always plays in the
//                                 background)
// Lengths are 1-64: a note of length n lasts 4/n quarter notes; each dot multiplies it by 3/2.
// Defaults: O4, L4, T120, MN.
//
// Pitch follows BASIC's tables: O2 A is 440 Hz, and octave O is the engine's octave O + 1. The
// engine has nine octaves, BASIC seven: O7 is the engine's top octave 8, and "<" from O0 (or a
// flat C in O0) reaches its bottom octave 0, which BASIC cannot play.
//
// Timing: note records are made by the rules every tune source shares (song_writer.hpp): each
// note's end at the tick nearest its exact time from the start of the tune, long notes split into
// joined records, notes that fall between two ticks left out.

#include <string>
#include <string_view>

#include "authoring/diagnostics/diagnostics.hpp"
#include "content/show_content.hpp"

namespace mode13::authoring {

// Fills `song` (all 10000 bytes) from the MML text. Errors and warnings go to `diagnostics` with
// their line and column; false when any error was found.
bool song_from_mml(std::string_view text, const std::string& shown_name, Song& song,
                   Diagnostics& diagnostics);

}  // namespace mode13::authoring
