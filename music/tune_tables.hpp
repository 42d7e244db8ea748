#pragma once

// The tune player's constant tables: the equal-tempered semitone ratios, the base frequency of
// each octave's C, and how many tenths of its time a note sounds for each articulation.

#include <array>
#include <cstdint>

namespace mode13 {

// 2^(k/12) x 10000, cut to a whole number, for semitones 0-11 above C.
inline constexpr std::array<std::uint16_t, 12> semitone_ratios = {
    10000, 10594, 11224, 11892, 12599, 13348, 14142, 14983, 15874, 16817, 17817, 18877};

// The C of octaves 0-8 in hertz (32.70 Hz up, C1 to C9 with A4 = 440 Hz), to the nearest hertz.
inline constexpr std::array<std::uint16_t, 9> octave_bases = {33,   65,   131,  262, 523,
                                                              1047, 2093, 4186, 8372};

// Articulation 0-10: tenths of a note's time during which the speaker sounds.
inline constexpr std::array<std::uint16_t, 11> sounding_tenths = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};

// The highest octave and articulation of a NoteRecord that the player keeps apart: above them it
// plays as at them.
inline constexpr int kHighestOctave = octave_bases.size() - 1;
inline constexpr int kHighestArticulation = sounding_tenths.size() - 1;

}  // namespace mode13
