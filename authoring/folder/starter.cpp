#include "authoring/folder/starter.hpp"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "authoring/folder/folder_files.hpp"
#include "authoring/folder/folder_source.hpp"
#include "authoring/folder/new_folder.hpp"
#include "authoring/folder/show_folder.hpp"
#include "authoring/folder/show_toml_writer.hpp"
#include "authoring/settings/colour_map_forms.hpp"
#include "content/builtin/builtin_image.hpp"
#include "content/content_image.hpp"
#include "content/message.hpp"

namespace mode13::authoring {

namespace {

constexpr std::string_view kStarterMessage =
    "Made with Mode13. Change show.toml, script.txt and tune.mml!";
static_assert(kStarterMessage.size() <= kClosingMessageSize);

// The settings that make the starter differ from the built-in show.
void starter_settings(ShowContent& c) {
  c.options.entry_effect = 9;    // fade_in_from_black
  c.options.closing_effect = 5;  // wipe_rows_to_middle
  // The sun's rings pulse outward, the stars twinkle.
  c.cycle_slots.first[0] = kStarterSunFirst;
  c.cycle_slots.last[0] = kStarterSunFirst + 15;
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
  ClosingMessage plain;
  plain.fill(' ');
  std::copy(kStarterMessage.begin(), kStarterMessage.end(), plain.begin());
  c.closing_message = scrambled(plain, message_key);
  c.message_check = crc32(plain);
}

}  // namespace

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

const std::string_view kStarterTune =
    "' The starter's tune in Music Macro Language, as BASIC's PLAY statement speaks it.\n"
    "' T tempo, O octave, L note length (4 a quarter), < > octave down and up, P pause,\n"
    "' MN normal, ML legato, MS staccato. README.md describes every command.\n"
    "' A MIDI file from a sequencer can take this file's place: see [tune] in show.toml.\n"
    "T132 O3 L8 MN\n"
    "C E G > C < G E C4   D F A > D < A F D4\n"
    "E G B > E < B G E4   F A > C < A F G4. P8\n"
    "ML C16 D16 E16 F16 MN G4 E4 MS C C MN C2 P4\n";

void write_starter_show(const std::filesystem::path& dir) {
  NewFolder out(dir);
  auto content = std::make_unique<ShowContent>();
  read_image(builtin_image(), *content);
  starter_settings(*content);
  content->picture = starter_picture();
  const FolderNames names{"picture.png", "script.txt", "tune.mml", {}};
  // The text's rows take the ramp's colours from the top down.
  content->colour_map = ramp_colour_map(*content, {1, kStarterTextFirst});
  MemoryFolder folder(out.final_path());
  folder.add(names.picture, picture_file_bytes(content->picture));
  folder.add(names.script, kStarterScript);
  folder.add(names.tune, kStarterTune);
  folder.add(kShowToml, show_toml_text(*content, names, {}));

  // The starter must load cleanly as it stands.
  auto loaded = std::make_unique<ShowContent>();
  Diagnostics diagnostics;
  if (!load_show_folder(folder, *loaded, diagnostics) || !diagnostics.all().empty())
    throw std::logic_error("the starter folder does not load cleanly: " +
                           Diagnostics::one_line(diagnostics.all().front()));
  folder.write_into(out.path(), out.final_path());
  out.commit();
}

}  // namespace mode13::authoring
