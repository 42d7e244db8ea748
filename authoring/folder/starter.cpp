/*
 * Makes the folder that a new show starts from: the built-in content with other settings, a drawn
 * picture or the author's own, a script, a tune and a show.toml that ties them together.
 * starter_folder builds it all in memory and loads it back through the normal loader, throwing if
 * that does not go cleanly. write_starter_show puts the result on disk and commits it only after
 * every file is written.
 */
#include "authoring/folder/starter.hpp"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "authoring/folder/folder_files.hpp"
#include "authoring/folder/folder_source.hpp"
#include "authoring/folder/new_folder.hpp"
#include "authoring/folder/show_folder.hpp"
#include "authoring/folder/show_toml_writer.hpp"
#include "authoring/picture/picture_format.hpp"
#include "authoring/picture/picture_import.hpp"
#include "authoring/settings/colour_map_forms.hpp"
#include "content/builtin/builtin_image.hpp"
#include "content/content_image.hpp"
#include "content/message.hpp"
#include "io/palette_levels.hpp"

namespace mode13::authoring {

namespace {

constexpr std::string_view kStarterMessage =
    "Made with Mode13. Change show.toml, script.txt and tune.mml!";
// Keeps the copy in starter_settings within the message's field. The text is plain ASCII, so its
// size in bytes is also its length on the screen.
static_assert(kStarterMessage.size() <= kClosingMessageSize);

// The settings that make the starter differ from the built-in show.
void starter_settings(ShowContent& c) {
  c.options.entry_effect = 9;    // fade_in_from_black
  c.options.closing_effect = 5;  // wipe_rows_to_middle
  // The sun's rings pulse outward, the stars twinkle.
  c.cycle_slots.first[0] = kStarterSunFirst;
  // The last entry is part of the range, so slot 0 turns 16 entries and slot 1 below turns 6.
  c.cycle_slots.last[0] = kStarterSunFirst + 15;
  // Any mode but 1 and 2 turns toward the higher entries, which 0 therefore does.
  c.cycle_slots.mode[0] = 0;
  c.cycle_slots.delay[0] = 3;
  c.cycle_slots.first[1] = kStarterStarFirst;
  c.cycle_slots.last[1] = kStarterStarFirst + 5;
  c.cycle_slots.mode[1] = kCycleTowardLower;
  c.cycle_slots.delay[1] = 9;
  c.font_number = 2;  // the adapter's 8x16 font
  c.band = {.band_y = 150,
            .band_top = kStarterHorizonRow,
            .band_bottom = 166,
            .clip_left = 0,
            .clip_right = kScreenWidth,
            .band_motion = kBandDown};
  c.music_on = 1;
  // Padded with spaces to the full field before the check is computed, since the check covers the
  // padding too. It is taken from the plain text, as the loader does it, so show_toml_text finds a
  // match and writes no closing_message_check.
  ClosingMessage plain;
  plain.fill(' ');
  std::copy(kStarterMessage.begin(), kStarterMessage.end(), plain.begin());
  c.closing_message = scrambled(plain, message_key);
  c.message_check = crc32(plain);
}

}  // namespace

// The characters outside ASCII are spelled as UTF-8 bytes, so they do not depend on how the source
// is encoded. script_for_own_picture looks for the words about the sun's colours, so a change to
// them has to be made there too.
const std::string_view kStarterScript =
    "Welcome to my first Mode13 intro! \xE2\x98\xBA\n"
    "This text scrolls across the picture while the sun's colours cycle\n"
    "and a little tune plays on the PC speaker. \xE2\x99\xAA \xE2\x99\xAB\n"
    "Change it in script.txt: a line break joins two lines with one space,\n"
    "[Ts,1]\n"
    "and a line that holds only commands, like the one above, adds nothing.\n"
    "The picture is picture.png, the tune is tune.mml, and show.toml holds\n"
    "the settings: the effects, the text's colours, the band and the cycling.\n"
    "\xE2\x96\x91\xE2\x96\x92\xE2\x96\x93\xE2\x96\x88 Greetings to everyone who makes intros! "
    "\xE2\x96\x88\xE2\x96\x93\xE2\x96\x92\xE2\x96\x91\n"
    "[END]\n";

// L8 makes each note an eighth unless it carries its own length, as C4 does. An apostrophe starts
// a comment line.
const std::string_view kStarterTune =
    "' The starter's tune in Music Macro Language, as BASIC's PLAY statement speaks it.\n"
    "' T tempo, O octave, L note length (4 a quarter), < > octave down and up, P pause,\n"
    "' MN normal, ML legato, MS staccato. README.md describes every command.\n"
    "' A MIDI file from a sequencer can take this file's place: see [tune] in show.toml.\n"
    "T132 O3 L8 MN\n"
    "C E G > C < G E C4   D F A > D < A F D4\n"
    "E G B > E < B G E4   F A > C < A F G4. P8\n"
    "ML C16 D16 E16 F16 MN G4 E4 MS C C MN C2 P4\n";

namespace {

// The stops of the text's colour ramp in the drawn starter picture, as "#rrggbb": the author's
// picture keeps those entries for the text.
constexpr int kRampStops = 5;
std::vector<Rgb8> text_ramp_stops() {
  const Picture drawn = starter_picture();
  std::vector<Rgb8> stops;
  for (int s = 0; s < kRampStops; ++s) {
    // Spreads the stops evenly from the first text entry to the last. Multiplying before dividing
    // makes the last stop land exactly on the end: with 32 entries, the offsets would be 0, 7, 15,
    // 23 and 31.
    const int e = kStarterTextFirst + s * (kStarterTextCount - 1) / (kRampStops - 1);
    // The palette holds three 6-bit levels per entry, while the stops and their "#rrggbb" form
    // need 8 bits.
    stops.push_back({io::level_6_to_8(drawn.palette[3 * e]),
                     io::level_6_to_8(drawn.palette[3 * e + 1]),
                     io::level_6_to_8(drawn.palette[3 * e + 2])});
  }
  return stops;
}

std::string hex(const Rgb8& c) {
  static constexpr char kDigits[] = "0123456789abcdef";
  // The quotes are part of the result, which goes into a TOML array as it is.
  std::string out = "\"#";
  // High digit first: 28 gives "1c".
  for (const std::uint8_t v : {c.r, c.g, c.b}) out += kDigits[v >> 4], out += kDigits[v & 15];
  return out + "\"";
}

// The [picture] table of a starter with the author's picture `file`.
std::string picture_table(const std::string& file, const std::vector<Rgb8>& stops) {
  std::string ramp;
  for (const Rgb8& c : stops) ramp += (ramp.empty() ? "" : ", ") + hex(c);
  // The range in the table names its last entry, hence the 1 taken off.
  const std::string last = std::to_string(kStarterTextFirst + kStarterTextCount - 1);
  // The [picture] header is left to show_toml_text. The dithering and the text's colour range
  // given here must match the options in starter_folder, or the note would describe another import
  // than the one the folder gets when it is loaded.
  return "# Your picture, of any size and colour count, made the show's 320x200 picture of 256\n"
         "# colours (see [picture] in README.md for every setting).\n"
         "file = " +
         toml_string(file) +
         "\n"
         "fit = \"cover\"                   # fill the 4:3 screen, cropping; or \"contain\", "
         "\"stretch\"\n"
         "focus = \"centre\"                # what a crop keeps: \"top\", \"bottom\", \"left\", "
         "\"right\"\n"
         "dither = \"diffusion\"            # or \"ordered\", \"none\"\n"
         "\n"
         "# The text's colours (the ramp of [scroller]) stay out of the picture.\n"
         "[[picture.colour]]\n"
         "entries = \"" +
         std::to_string(kStarterTextFirst) + "-" + last +
         "\"\n"
         "colours = [" +
         ramp +
         "]\n"
         "\n"
         "# Water or sky that shimmers: the picture's pixels of these hues take entries 160-175,\n"
         "# which [cycling] slot 0 then rotates (mode = \"toward_higher\").\n"
         "# [[picture.cycle]]\n"
         "# entries = \"160-175\"\n"
         "# colours = [\"#1c3c78\", \"#5a8cd2\", \"#1c3c78\"]\n";
}

// The starter's script, said of the author's picture rather than of the drawn sun.
std::string script_for_own_picture() {
  std::string script(kStarterScript);
  // If these words are no longer in the script, it is returned unchanged, sun and all.
  const std::string_view sun = "while the sun's colours cycle";
  const auto at = script.find(sun);
  if (at != std::string::npos) script.replace(at, sun.size(), "in front of your own picture");
  return script;
}

const char* file_extension(ImageFormat format) {
  // There is no default label, so a compiler can warn when ImageFormat gains a value that has no
  // case here.
  switch (format) {
    case ImageFormat::jpeg:
      return ".jpg";
    case ImageFormat::gif:
      return ".gif";
    case ImageFormat::pcx:
      return ".pcx";
    case ImageFormat::png:
      break;
  }
  return ".png";
}

}  // namespace

StarterFolder starter_folder(const std::filesystem::path& name, const StarterPicture* picture) {
  // The content decides what show.toml says, so its settings, colour map and cycling must be final
  // before show_toml_text is called.
  auto content = std::make_unique<ShowContent>();
  read_image(builtin_image(), *content);
  starter_settings(*content);
  content->picture = starter_picture();
  FolderNames names{"picture.png", "script.txt", "tune.mml", {}};
  // The text's rows take the ramp's colours from the top down.
  content->colour_map = ramp_colour_map(*content, {1, kStarterTextFirst});
  MemoryFolder folder(name);
  TomlExtras extras;
  std::string note;
  if (picture) {
    // The picture as the folder will read it, under the author's own name, so that what is
    // wrong with it names their file.
    const auto format = image_format_of(picture->bytes);
    PictureOptions options;
    const std::vector<Rgb8> stops = text_ramp_stops();
    // Keeps the text's entries out of the picture and gives them the colours of the drawn
    // starter's ramp, so that the scroll text looks the same over either picture.
    options.colour_ranges.push_back(
        {kStarterTextFirst, kStarterTextFirst + kStarterTextCount - 1, stops});
    options.dither = DitherKind::diffusion;
    auto imported = std::make_unique<ImportedPicture>();
    Diagnostics diagnostics;
    // The import is tried before any file is added, so a picture that is refused ends the work at
    // once. The exception carries the first problem found, so a refusal must have reported one.
    if (!import_picture(picture->bytes, picture->shown_name, options, *imported, diagnostics))
      throw PictureRefused(Diagnostics::one_line(diagnostics.all().front()));
    note = describe(imported->report);
    // The extension follows the format found in the bytes, not the name the author's file had.
    names.picture = std::string("picture") + file_extension(format.value_or(ImageFormat::png));
    extras.picture_table = picture_table(names.picture, stops);
    // Nothing of the author's picture is meant to rotate.
    content->cycle_slots.mode.fill(kCycleOff);
    content->picture = imported->picture;
    // The author's own bytes go into the folder, not the converted picture. Each load converts
    // them again, so changes to the [picture] table take effect.
    folder.add(names.picture, picture->bytes);
    folder.add(names.script, script_for_own_picture());
  } else {
    folder.add(names.picture, picture_file_bytes(content->picture));
    folder.add(names.script, kStarterScript);
  }
  folder.add(names.tune, kStarterTune);
  folder.add(kShowToml, show_toml_text(*content, names, extras));

  // The starter must load cleanly as it stands.
  auto loaded = std::make_unique<ShowContent>();
  // The loaded content is thrown away; only the diagnostics count. Loading from memory takes the
  // same path as a folder on disk, so a mismatch between the texts above and the loader shows
  // before write_into runs.
  Diagnostics diagnostics;
  if (!load_show_folder(folder, *loaded, diagnostics) || !diagnostics.all().empty())
    throw std::logic_error("the starter folder does not load cleanly: " +
                           Diagnostics::one_line(diagnostics.all().front()));
  return {std::move(folder), std::move(note)};
}

std::string write_starter_show(const std::filesystem::path& dir, const StarterPicture* picture) {
  NewFolder out(dir);
  // Built under the final path, so that messages name the folder the author asked for, while the
  // files are written to out.path(). An exception here or in write_into leaves before commit().
  const StarterFolder starter = starter_folder(out.final_path(), picture);
  starter.folder.write_into(out.path(), out.final_path());
  out.commit();
  return starter.note;
}

}  // namespace mode13::authoring
