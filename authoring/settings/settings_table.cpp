/*
 * Describes the settings an author may write in show.toml and renders the description as a
 * Markdown table. One constant array, kRows, feeds both functions: setting_rows hands it out as a
 * view for callers that need kinds, ranges and choices, while settings_markdown joins only its
 * three text columns. Nothing here reads or checks a show.toml. The readers in
 * scroller_settings.cpp and show_settings.cpp do that with limits of their own, so a changed range
 * or a new key has to be entered in both places. The data is constant, so the functions can be
 * called in any order.
 */
#include "authoring/settings/settings_table.hpp"

#include "authoring/picture/picture_options.hpp"
#include "authoring/settings/setting_names.hpp"
#include "content/screen.hpp"
#include "content/show_content.hpp"
#include "effects/opening_effects.hpp"
#include "effects/picture_effects.hpp"
#include "scroller/band.hpp"

namespace mode13::authoring {

namespace {

// The pixels the text may scroll per frame.
constexpr std::array<NamedValue, 3> kScrollSpeeds = {{{"2", 2}, {"4", 4}, {"8", 8}}};

// A row says the same thing twice, in text for people and in keys for code, and nothing here
// compares the two: a new kLowestBandY would move the key's max but leave "0–166" in the text. For
// a choice, a max of -1 means names only, as for fit, while motion takes its names or a number
// 0-255. The focus row offers the first five names, which leaves out the second spelling "center".
// Keys fill the five places from the front, and the fonts row uses all of them, so a row with six
// would not compile.
constexpr SettingRow kRows[] = {
    {"`picture`",
     "file name",
     "the picture: a PNG, JPEG, GIF or PCX of any size and colour count (see [The "
     "picture](#the-picture)). A 320×200 one of at most 256 colours is taken as it "
     "is: an indexed PNG (bit depth 1–8) or GIF or an 8-bit PCX keeps its indices, a "
     "PNG of at most 256 colours after rounding to 6 bits is numbered in the order "
     "the colours first appear (colour cycling needs an indexed image). 8-bit palette "
     "values become the adapter's 6-bit levels as round(v × 63 / 255).",
     "",
     false,
     {{{"picture", SettingKind::file}}}},
    {"`[picture]` `file`",
     "file name",
     "the same, as the long form: `[picture]` with `file` and the settings below "
     "(TOML has one or the other, not both)",
     "picture",
     false,
     {{{"file", SettingKind::file}}}},
    {"`[picture]` `fit`",
     "`\"cover\"`, `\"contain\"`, `\"stretch\"`",
     "how an image of another shape meets the 4:3 screen: fill it and crop what lies "
     "beyond (the default), the whole image with bars of `background`, or the whole "
     "image on the whole screen",
     "picture",
     false,
     {{{"fit", SettingKind::choice, 0, -1, kFits}}}},
    {"`[picture]` `focus`",
     "`\"centre\"`, `\"top\"`, `\"bottom\"`, `\"left\"`, `\"right\"`",
     "what a crop keeps (default the middle), or where a contained image sits between "
     "its bars",
     "picture",
     false,
     {{{"focus", SettingKind::choice, 0, -1, std::span(kFocuses).first<5>()}}}},
    {"`[picture]` `background`",
     "`\"#rrggbb\"`",
     "the bars' colour, and what transparent pixels show; default black",
     "picture",
     false,
     {{{"background", SettingKind::colour}}}},
    {"`[picture]` `colours`",
     "1–256",
     "how many palette entries the picture's own colours may take; default all that "
     "are not reserved, given a colour or cycling",
     "picture",
     false,
     {{{"colours", SettingKind::integer, 1, kPaletteEntries}}}},
    {"`[picture]` `reserve`",
     "list of entries 0–255 and ranges `\"first-last\"`",
     "entries the picture must not use: they stay black, for the script's palette, "
     "ramp and cycling commands; e.g. `[\"240-255\", 7]`",
     "picture",
     false,
     {{{"reserve", SettingKind::entries, 0, kPaletteEntries - 1}}}},
    {"`[picture]` `dither`",
     "`\"diffusion\"`, `\"ordered\"`, `\"none\"`",
     "how the pixels choose among the palette; default diffusion for a photo, none "
     "for an image of few colours (one with a palette, or at most 256 colours)",
     "picture",
     false,
     {{{"dither", SettingKind::choice, 0, -1, kDithers}}}},
    {"`[picture]` `dither_strength`",
     "0–100",
     "percent of each pixel's error handed on (diffusion) or of the pattern's spread "
     "(ordered); default 75",
     "picture",
     false,
     {{{"dither_strength", SettingKind::integer, 0, 100}}}},
    {"`[[picture.colour]]` `entries`, `colours`",
     "an entry 0–255 or `\"first-last\"`; a colour `\"#rrggbb\"` or a list of them",
     "entries given these colours, kept from the picture: one colour for all, or a "
     "gradient of stops from the first entry to the last (interpolated in Oklab)",
     "picture.colour",
     true,
     {{{"entries", SettingKind::entries, 0, kPaletteEntries - 1},
       {"colours", SettingKind::colours}}}},
    {"`[[picture.cycle]]` `entries`, `colours`, `match`",
     "`\"first-last\"`; a list of two or more `\"#rrggbb\"`; 1–50",
     "a cycling range over the picture: its entries take the gradient's colours, and "
     "the picture's pixels within `match` hundredths of Oklab distance of the "
     "gradient (default 8) are drawn from them (see below)",
     "picture.cycle",
     true,
     {{{"entries", SettingKind::entries, 0, kPaletteEntries - 1},
       {"colours", SettingKind::colours},
       {"match", SettingKind::integer, 1, CycleRange::kMostMatch}}}},
    {"`script`",
     "file name",
     "the scroll text, UTF-8 (see [The script](#the-script))",
     "",
     false,
     {{{"script", SettingKind::file}}}},
    {"`closing_message`",
     "string",
     "the line written on the DOS screen at the end: at most 64 characters of code "
     "page 437, padded with spaces",
     "",
     false,
     {{{"closing_message", SettingKind::text}}}},
    {"`closing_message_check`",
     "0–0xFFFFFFFF",
     "the message's check value; normally computed (CRC-32 of the 64 characters), "
     "written by unpack only when an image's check does not match its message",
     "",
     false,
     {{{"closing_message_check", SettingKind::integer, 0, 0xFFFFFFFF}}}},
    {"`allow_out_of_range`",
     "true/false",
     "values outside the show's ranges, and the script's errors, are warnings rather "
     "than errors",
     "",
     false,
     {{{"allow_out_of_range", SettingKind::flag}}}},
    {"`[effects]` `opening`",
     "name or 0–3",
     "`keep_text_screen`, `fade_text_screen`, `slide_glyphs_right`, "
     "`slide_glyphs_left`",
     "effects",
     false,
     {{{"opening", SettingKind::choice, 0, kHighestOpeningEffect, kOpeningEffects}}}},
    {"`[effects]` `entry`",
     "name or 0–9",
     "`copy_whole_blanked`, `wipe_rows_upward`, `wipe_rows_downward`, "
     "`wipe_columns_leftward`, `wipe_columns_rightward`, `wipe_rows_to_middle`, "
     "`wipe_rows_from_middle`, `wipe_columns_to_middle`, `wipe_columns_from_middle`, "
     "`fade_in_from_black`",
     "effects",
     false,
     {{{"entry", SettingKind::choice, 0, kHighestEntryEffect,
        std::span(kPictureEffects).first<kHighestEntryEffect + 1>()}}}},
    {"`[effects]` `closing`",
     "name or 0–10",
     "any entry effect, or `fade_out_while_running`",
     "effects",
     false,
     {{{"closing", SettingKind::choice, 0, kHighestPictureEffect, kPictureEffects}}}},
    {"`[tune]` `file`",
     "file name",
     "MML text (see [The tune](#the-tune)), a Standard MIDI File ending in `.mid` or "
     "`.midi` (see [Tunes from MIDI files](#tunes-from-midi-files)), or a file ending "
     "in `.song`: the song area's 10000 bytes as they stand",
     "tune",
     false,
     {{{"file", SettingKind::file}}}},
    {"`[tune]` `music_on`",
     "true/false (or 0–255)",
     "whether the tune plays from the start; on needs a tune with notes",
     "tune",
     false,
     {{{"music_on", SettingKind::flag, 0, 255}}}},
    {"`[tune]` `track`",
     "1–65535 or a name",
     "a MIDI tune's track: its number in the file (1 the first track chunk) or the "
     "name its track name event gives it; default the first track that has notes on "
     "the chosen channels",
     "tune",
     false,
     {{{"track", SettingKind::integer, 1, 65535}}}},
    {"`[tune]` `channel`",
     "1–16",
     "a MIDI tune's channel; default every channel but 10, the percussion channel",
     "tune",
     false,
     {{{"channel", SettingKind::integer, 1, 16}}}},
    {"`[tune]` `voice`",
     "`\"highest\"`, `\"lowest\"`, `\"last\"`",
     "which note of a MIDI tune sounds where several overlap: the highest (the "
     "default, the melody in most arrangements), the lowest, or the one struck last",
     "tune",
     false,
     {{{"voice", SettingKind::choice, 0, -1, kTuneVoices}}}},
    {"`[tune]` `transpose`",
     "-127–127",
     "semitones that a MIDI tune's notes move, up or down",
     "tune",
     false,
     {{{"transpose", SettingKind::integer, -127, 127}}}},
    {"`[cycling]` `slots`",
     "list of tables",
     "`{ slot = 0-15, first = 0-255, last = 0-255, mode = \"toward_higher\" \\| "
     "\"toward_lower\" \\| \"off\" (or 0–255: 1 lower, 2 off, any other higher), "
     "delay = -128-127, counter = 0-255 }`; each slot at most once, and what a slot "
     "leaves out stays as shipped",
     "cycling",
     false,
     {{{"slots", SettingKind::table}}}},
    {"`[fonts]` `3` … `7`",
     "file name",
     "a custom font for that font number: PSF1 or PSF2, 8 pixels wide and 1–16 rows "
     "high (the first 256 glyphs), or a raw file of 256 glyphs of one byte per row "
     "(its height is its size / 256). Sets the font's height and a selector of 0.",
     "fonts",
     false,
     {{{"3", SettingKind::file},
       {"4", SettingKind::file},
       {"5", SettingKind::file},
       {"6", SettingKind::file},
       {"7", SettingKind::file}}}},
    {"`[scroller]` `speed`",
     "2, 4 or 8",
     "pixels the text scrolls per frame",
     "scroller",
     false,
     {{{"speed", SettingKind::numbers, 0, -1, kScrollSpeeds}}}},
    {"`[scroller]` `font`",
     "0–7",
     "0 the adapter's 8×8 font, 1 its 8×14, 2–7 its 8×16, or a custom font",
     "scroller",
     false,
     {{{"font", SettingKind::integer, 0, kHighestFont}}}},
    {"`[scroller]` `double_height`",
     "true/false (or 0–255)",
     "glyphs twice as tall",
     "scroller",
     false,
     {{{"double_height", SettingKind::flag, 0, 255}}}},
    {"`[scroller]` `colour`",
     "0–255",
     "every glyph pixel this colour (0 is transparent)",
     "scroller",
     false,
     {{{"colour", SettingKind::integer, 0, 255}}}},
    {"`[scroller]` `ramp`",
     "`{ pattern = 0-8, start = 0-255 }`",
     "colours by place in the glyph cell, as the script's ramp command builds them: "
     "ramp positions 0…size become start, start+1, … (mod 256), and each cell takes "
     "the colour of its position in the pattern (0 rows upward, 1 rows downward, 2 "
     "columns rightward, 3 leftward, 4–7 diagonals, 8 from the centre)",
     "scroller",
     false,
     {{{"ramp", SettingKind::table}}}},
    {"`[scroller]` `colour_map`",
     "256 colours",
     "the whole map: 8 columns for each of the cell's 32 rows. Give one of `colour`, "
     "`ramp`, `colour_map`.",
     "scroller",
     false,
     {{{"colour_map", SettingKind::list, 0, 255}}}},
    {"`[scroller]` `mask_colours`",
     "up to 8 numbers 0–65535",
     "picture colours the text never covers (above 255: none); the rest are 277",
     "scroller",
     false,
     {{{"mask_colours", SettingKind::list, 0, 65535}}}},
    {"`[scroller]` `glyph_top`, `glyph_height`",
     "0–65535",
     "stored values only: the show sets both when it selects the font at start-up (a "
     "warning says so when they are not 0)",
     "scroller",
     false,
     {{{"glyph_top", SettingKind::integer, 0, 65535},
       {"glyph_height", SettingKind::integer, 0, 65535}}}},
    {"`[band]` `y`",
     "0–166",
     "screen row of the band's first row (the band is 34 rows)",
     "band",
     false,
     {{{"y", SettingKind::integer, 0, kLowestBandY}}}},
    {"`[band]` `top`, `bottom`",
     "0–65535, `bottom` at most 167",
     "the rows at which the moving band turns",
     "band",
     false,
     {{{"top", SettingKind::integer, 0, 65535},
       {"bottom", SettingKind::integer, 0, kLowestBandY + 1}}}},
    {"`[band]` `clip_left`, `clip_right`",
     "`clip_left` < `clip_right` ≤ 320",
     "the screen columns that show text, right one exclusive",
     "band",
     false,
     {{{"clip_left", SettingKind::integer, 0, kScreenWidth - 1},
       {"clip_right", SettingKind::integer, 1, kScreenWidth}}}},
    {"`[band]` `motion`",
     "`\"down\"`, `\"up\"`, `\"still\"` (or 0–255)",
     "how the band moves",
     "band",
     false,
     {{{"motion", SettingKind::choice, 0, 255, kBandMotions}}}},
    {"`[[patch]]` `offset`, `bytes`",
     "payload offset, hex string",
     "raw bytes set last, over everything else; written by unpack for what nothing "
     "else can hold",
     "patch",
     true,
     {{{"offset", SettingKind::integer, 0, kPayloadSize - 1}, {"bytes", SettingKind::hex}}}},
};

}  // namespace

// Gives a view of kRows itself, not a copy. The array has static storage, as do the literals and
// name lists its rows point into, so the span stays valid until the program ends. Its length comes
// from the array, so an added row is seen with no count to update. A caller going through a row's
// keys has to stop at the first empty name: the row for the band's y has one key and four blank
// ones, and the blank ones still carry the default kind, integer, with a max of -1.
std::span<const SettingRow> setting_rows() {
  return kRows;
}

// Builds the text by appending to one string in the order of kRows, so the same rows give the same
// bytes on each call. README.md's table has to equal this text, so a change to a row's wording, to
// its place in kRows or to the spacing between cells needs the same change there. A row's section,
// its repeated flag and its keys leave no trace in the result: a range shows only where the takes
// or meaning text spells it out.
std::string settings_markdown() {
  // The dashed second line is what makes Markdown treat the first as a heading, and it needs as
  // many cells as the heading has. A fourth column would mean changing this string, the loop below
  // and SettingRow together.
  std::string out = "| Setting | Takes | Meaning |\n|---|---|---|\n";
  // One row makes one line with three cells between four vertical bars. The row for the band's
  // motion, for instance, gives its setting text, then the three names with "(or 0–255)", then
  // "how the band moves".
  for (const SettingRow& row : kRows) {
    out += "| ";
    // The texts go in as they stand, with no escaping, so a row's text must hold no line break and
    // no bare vertical bar, either of which would break the table. The cycling slots row writes
    // the bars between its mode names with a backslash for this reason.
    out += row.setting;
    out += " | ";
    out += row.takes;
    out += " | ";
    // Long meanings are written as several adjacent literals, which the compiler joins with
    // nothing between them. The space between two words therefore has to stand inside one of the
    // literals, at the end of a piece as the rows have it.
    out += row.meaning;
    out += " |\n";
  }
  return out;
}

}  // namespace mode13::authoring
