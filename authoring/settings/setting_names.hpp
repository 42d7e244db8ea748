#pragma once

// The names an author may write in show.toml for the show's numbered choices: the opening and
// picture effects by the names of the operations that carry them out, the cycling modes, the
// band's motion and the picture's import.

#include <array>

#include "authoring/diagnostics/named_values.hpp"
#include "authoring/picture/picture_options.hpp"
#include "authoring/tune/midi_voice.hpp"  // kTuneVoices

namespace mode13::authoring {

// Opening effects 0-3 on the DOS text screen.
inline constexpr std::array<NamedValue, 4> kOpeningEffects = {{
    {"keep_text_screen", 0},
    {"fade_text_screen", 1},
    {"slide_glyphs_right", 2},
    {"slide_glyphs_left", 3},
}};

// Picture effects 0-10: 0-9 bring the picture in, 0-10 take it away.
inline constexpr std::array<NamedValue, 11> kPictureEffects = {{
    {"copy_whole_blanked", 0},
    {"wipe_rows_upward", 1},
    {"wipe_rows_downward", 2},
    {"wipe_columns_leftward", 3},
    {"wipe_columns_rightward", 4},
    {"wipe_rows_to_middle", 5},
    {"wipe_rows_from_middle", 6},
    {"wipe_columns_to_middle", 7},
    {"wipe_columns_from_middle", 8},
    {"fade_in_from_black", 9},
    {"fade_out_while_running", 10},
}};

// Cycling modes: 1 rotates toward the lower index, 2 is off, any other value toward the higher.
inline constexpr std::array<NamedValue, 3> kCycleModes = {{
    {"toward_higher", 0},
    {"toward_lower", 1},
    {"off", 2},
}};

// Band motion: 0 down, 4 still, any other value up.
inline constexpr std::array<NamedValue, 3> kBandMotions = {{
    {"down", 0},
    {"up", 1},
    {"still", 4},
}};

// How the picture meets the screen, what a crop keeps, how its pixels choose their colours.
inline constexpr std::array<NamedValue, 3> kFits = {{
    {"cover", static_cast<std::uint8_t>(Fit::cover)},
    {"contain", static_cast<std::uint8_t>(Fit::contain)},
    {"stretch", static_cast<std::uint8_t>(Fit::stretch)},
}};

// "center" is taken too, and not listed.
inline constexpr std::array<NamedValue, 6> kFocuses = {{
    {"centre", static_cast<std::uint8_t>(Focus::centre)},
    {"top", static_cast<std::uint8_t>(Focus::top)},
    {"bottom", static_cast<std::uint8_t>(Focus::bottom)},
    {"left", static_cast<std::uint8_t>(Focus::left)},
    {"right", static_cast<std::uint8_t>(Focus::right)},
    {"center", static_cast<std::uint8_t>(Focus::centre)},
}};

inline constexpr std::array<NamedValue, 3> kDithers = {{
    {"none", static_cast<std::uint8_t>(DitherKind::none)},
    {"ordered", static_cast<std::uint8_t>(DitherKind::ordered)},
    {"diffusion", static_cast<std::uint8_t>(DitherKind::diffusion)},
}};

}  // namespace mode13::authoring
