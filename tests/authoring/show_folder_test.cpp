// Show folders read into content: show.toml's settings, the files it names, and its mistakes.

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "authoring/folder/show_folder.hpp"
#include "authoring/settings/colour_map_forms.hpp"
#include "content/builtin/builtin_image.hpp"
#include "content/content_image.hpp"
#include "content/message.hpp"
#include "support/image_files.hpp"
#include "support/process.hpp"

namespace mode13::authoring {
namespace {

using testing::TempDir;

// What one load leaves behind: the loader's result, the content it filled and its diagnostics. The
// success flag and the diagnostics are kept apart because a show with warnings still loads, so a
// test must check both when it cares about warnings. The unique_ptr makes this type movable but
// not copyable.
struct Loaded {
  bool ok = false;
  std::unique_ptr<ShowContent> content = std::make_unique<ShowContent>();
  Diagnostics diagnostics;
  // Takes the diagnostic that comes first in file order, which need not be the one reported first,
  // and gives an empty string when there is none. Tests can therefore stream it into a failure
  // message, or search it, without checking for an empty list.
  std::string first() const {
    return diagnostics.all().empty() ? "" : Diagnostics::one_line(diagnostics.in_file_order()[0]);
  }
};

// A folder with show.toml and the other files given, loaded.
Loaded load(const std::string& toml,
            const std::vector<std::pair<std::string, std::string>>& files = {}) {
  // The folder belongs to this call, so its path differs from run to run. Diagnostics carry that
  // path, which is why the tests below match from "show.toml:" or from a "/" onwards and not from
  // the start of the line.
  TempDir dir;
  testing::write_file(dir / "show.toml", toml);
  for (const auto& [name, bytes] : files) {
    // A name such as "sub/f.raw" needs its folder made first. For a plain name the parent is the
    // temporary folder itself, which exists already, and create_directories then does nothing.
    std::filesystem::create_directories(std::filesystem::path(dir / name).parent_path());
    testing::write_file(dir / name, bytes);
  }
  Loaded out;
  out.ok = load_show_folder(dir.path(), *out.content, out.diagnostics);
  return out;
}

// Compares the whole written image with the built-in one, so a setting that the loader changes
// without being asked shows up here even if no other test looks at its field.
TEST(ShowFolder, AnEmptyShowTomlIsTheBuiltInShow) {
  const Loaded l = load("# nothing set\n");
  ASSERT_TRUE(l.ok) << l.first();
  EXPECT_TRUE(l.diagnostics.all().empty());
  EXPECT_EQ(write_image(*l.content), builtin_image());
}

// Sets many settings in one show and follows them to their fields. Values are picked to differ
// from what is shipped or to sit at an edge, and neighbouring entries are checked too, to show
// that an unset one keeps its value.
TEST(ShowFolder, SettingsReachTheirFields) {
  const Loaded l = load(R"(
closing_message = "Bye \u263A"
[effects]
opening = "fade_text_screen"
entry = 4
closing = "fade_out_while_running"
[tune]
file = "t.mml"
music_on = true
[cycling]
slots = [ { slot = 3, first = 250, last = 5, mode = "toward_lower", delay = -2, counter = 7 },
          { slot = 4, mode = 9 } ]
[fonts]
5 = "sub/f.raw"
[scroller]
speed = 8
font = 5
double_height = true
ramp = { pattern = 2, start = 250 }
mask_colours = [12, 0]
[band]
y = 20
top = 10
bottom = 167
clip_left = 100
clip_right = 220
motion = "up"
)",
                        {{"t.mml", "T120 O2 A"}, {"sub/f.raw", std::string(256 * 9, '\x81')}});
  ASSERT_TRUE(l.ok) << l.first();
  const ShowContent& c = *l.content;
  // Names are stored as their place in the list of names, counted from 0: fade_text_screen is the
  // second opening effect, so 1, and fade_out_while_running follows the ten entry effects, so 10.
  // The entry effect is given as a number and arrives unchanged.
  EXPECT_EQ(c.options.opening_effect, 1);
  EXPECT_EQ(c.options.entry_effect, 4);
  EXPECT_EQ(c.options.closing_effect, 10);
  // The expected message is built by hand: spaces throughout, then the five bytes of the text at
  // the front. The padding matters, since both the scrambled form and the checksum cover the whole
  // array and not just the text.
  ClosingMessage plain;
  plain.fill(' ');
  std::memcpy(plain.data(), "Bye \x01", 5);
  EXPECT_EQ(c.closing_message, scrambled(plain, message_key));
  // The checksum is taken over the padded text before scrambling. Computing it over the stored
  // bytes would give another value.
  EXPECT_EQ(c.message_check, crc32(plain));
  // T120 and O2 are commands that set tempo and octave, so A is the one note counted.
  EXPECT_EQ(song_note_count(c.song), 1);
  EXPECT_EQ(c.song[kSongNotesOffset], 3);                // O2 is the engine's octave 3
  // The shift binds tighter than the bar, so this is (10 << 4) | 1, or 0xA1: the note in the high
  // four bits and the articulation in the low four.
  EXPECT_EQ(c.song[kSongNotesOffset + 1], 10 << 4 | 1);  // A, stored as 9 + 1; MN
  EXPECT_EQ(c.music_on, 1);
  // The range 250 to 5 has its first slot above its last and is stored just as given, neither
  // swapped nor refused.
  EXPECT_EQ(c.cycle_slots.first[3], 250);
  EXPECT_EQ(c.cycle_slots.last[3], 5);
  EXPECT_EQ(c.cycle_slots.mode[3], 1);
  EXPECT_EQ(c.cycle_slots.delay[3], -2);
  EXPECT_EQ(c.cycle_slots.counter[3], 7);
  // The mode may be a plain number as well as a name. 9 is none of the named values, yet it is
  // kept as 9 and not turned into the number of the direction it stands for.
  EXPECT_EQ(c.cycle_slots.mode[4], 9);
  EXPECT_EQ(c.cycle_slots.first[4], 21);  // what a slot does not give stays as shipped
  // A raw font has no header, so its height comes from its size: 256 * 9 bytes for 256 characters
  // gives 9 rows each.
  EXPECT_EQ(c.font_table.height[5], 9);
  EXPECT_EQ(c.font_table.rom_selector[5], 0);
  // Custom fonts are numbered from 3, so font 5 lies at index 5 - 3 = 2. The file's last byte is
  // at 256 * 9 - 1 = 2303, and the zero after it shows that nothing was written past the file's
  // own length.
  EXPECT_EQ(c.custom_fonts[2][256 * 9 - 1], 0x81);
  EXPECT_EQ(c.custom_fonts[2][256 * 9], 0);
  // Font 4 is not named in this show, so its selector must survive the change made to its
  // neighbour, font 5.
  EXPECT_EQ(c.font_table.rom_selector[4], 6);
  EXPECT_EQ(c.scroll_speed, 8);
  EXPECT_EQ(c.font_number, 5);
  EXPECT_EQ(c.double_height, 1);
  // Ramp pattern 2 colours columns: column x gets 250 + x, wrapping after 255.
  for (int r = 0; r < kGlyphCellRows; ++r)
    for (int x = 0; x < kGlyphCellColumns; ++x)
      EXPECT_EQ(c.colour_map[r * 8 + x], static_cast<std::uint8_t>(250 + x));
  // A list shorter than the table replaces entries from the front and leaves the rest: two colours
  // are given, so the third entry still holds 277.
  EXPECT_EQ(c.mask_colours[0], 12);
  EXPECT_EQ(c.mask_colours[1], 0);
  EXPECT_EQ(c.mask_colours[2], 277);
  EXPECT_EQ(c.band.band_y, 20);
  EXPECT_EQ(c.band.band_top, 10);
  // 167 is the largest bottom the reader takes; the list of mistakes below has 168 refused.
  EXPECT_EQ(c.band.band_bottom, 167);
  EXPECT_EQ(c.band.clip_left, 100);
  EXPECT_EQ(c.band.clip_right, 220);
  EXPECT_EQ(c.band.band_motion, 1);
}

// Covers a single colour, a ramp and a full list of 256. They all fill the same map, and giving
// two of them together is an error, tested with the other mistakes.
TEST(ShowFolder, TheGlyphColoursComeOneOfThreeWays) {
  GlyphColourMap fifteen;
  fifteen.fill(15);
  EXPECT_EQ(load("[scroller]\ncolour = 15\n").content->colour_map, fifteen);
  // Ramp pattern 8: position 0 in the four centre cells, 18 in the corners; the ramp command
  // fills positions 0-18.
  const Loaded ramp = load("[scroller]\nramp = { pattern = 8, start = 100 }\n");
  // The map is indexed as row * 8 + column. Cell 15 * 8 + 3 = 123 is one of the centre cells, at
  // position 0, and gets the start colour 100. The corners, 0 and 31 * 8 + 7 = 255, are at
  // position 18 and get 100 + 18 = 118.
  EXPECT_EQ(ramp.content->colour_map[15 * 8 + 3], 100);
  EXPECT_EQ(ramp.content->colour_map[0], 118);
  EXPECT_EQ(ramp.content->colour_map[31 * 8 + 7], 118);
  std::string list = "[scroller]\ncolour_map = [";
  // The colours run downwards from 255, so no entry equals its own index and a map filled by
  // position would fail. The comma after the last number is left in, which TOML allows in a list.
  for (int j = 0; j < 256; ++j) list += std::to_string(255 - j) + ",";
  const Loaded map = load(list + "]\n");
  ASSERT_TRUE(map.ok) << map.first();
  for (int j = 0; j < 256; ++j) EXPECT_EQ(map.content->colour_map[j], 255 - j);
}

TEST(ShowFolder, MistakesAreReportedAtTheirPlace) {
  struct Case {
    std::string toml;
    const char* where;  // "file:line:column" after the folder's path
    const char* message;
  };
  // Columns count from 1 in the source text, escapes included. For the 66-character message, the
  // key, the equals sign and the quote take 19 columns, so the text starts at column 20 and its
  // 65th character, the first that does not fit, is at 20 + 64 = 84. The music_on case names no
  // tune file, so it relies on the shipped tune having no notes.
  const Case cases[] = {
      {"[effects\nopening = 1\n", "show.toml:1:9", "the table header has no closing \"]\""},
      {"a = \"x\" \"y\"\n", "show.toml:1:9", "unexpected '\"' after the value"},
      {"picture = \"p.png\"\npicture = \"q.png\"\n", "show.toml:2:1",
       "picture appears twice (first at line 1)"},
      {"[effects]\nopening = \"spin\"\n", "show.toml:2:11", "is not one of its names"},
      {"[effects]\nopening = 4\n", "show.toml:2:11", "opening effect 4 names no effect"},
      {"[effects]\nentry = \"fade_out_while_running\"\n", "show.toml:2:9",
       "serves only as a closing effect"},
      {"[effects]\nclosing = 256\n", "show.toml:2:11", "holds 0 to 255"},
      {"[effects]\nclosing = 2.5\n", "show.toml:2:11", "a name or a number, not a floating"},
      {"[effecs]\nopening = 1\n", "show.toml:1:2", "unknown section [effecs]"},
      {"[band]\nwidth = 3\n", "show.toml:2:1", "unknown setting band.width"},
      {"effects = 3\n", "show.toml:1:11", "is a table of settings"},
      {"[band]\ny = 167\n", "show.toml:2:5", "reach below the screen"},
      {"[band]\nbottom = 168\n", "show.toml:2:10", "would move below the screen"},
      {"[band]\nclip_right = 321\n", "show.toml:2:14", "clip_right at most 320"},
      {"[band]\nclip_left = 319\nclip_right = 319\n", "show.toml:3:14", "less than clip_right"},
      {"[band]\ny = -1\n", "show.toml:2:5", "holds 0 to 65535"},
      {"[band]\nmotion = \"sideways\"\n", "show.toml:2:10", "\"down\", \"up\", \"still\""},
      {"[scroller]\nspeed = 3\n", "show.toml:2:9", "2, 4 or 8 pixels per frame"},
      {"[scroller]\nfont = 8\n", "show.toml:2:8", "the fonts are 0-7"},
      {"[scroller]\ncolour = 1\nramp = { pattern = 0, start = 1 }\n", "show.toml:3:8",
       "one way only"},
      {"[scroller]\nramp = { pattern = 9, start = 1 }\n", "show.toml:2:20", "holds 0 to 8"},
      {"[scroller]\nramp = { start = 1 }\n", "show.toml:2:8", "needs its pattern"},
      {"[scroller]\ncolour_map = [1, 2]\n", "show.toml:2:14", "a list of 256 colours"},
      {"[scroller]\nmask_colours = [1,2,3,4,5,6,7,8,9]\n", "show.toml:2:16", "at most 8"},
      {"[scroller]\ndouble_height = \"yes\"\n", "show.toml:2:17",
       "scroller.double_height is true or false, not a string (a number 0-255 also serves, for "
       "the byte itself)"},
      {"[tune]\nmusic_on = 2.5\n", "show.toml:2:12",
       "tune.music_on is true or false, not a floating-point number (a number 0-255 also serves"},
      {"[cycling]\nslots = [ { slot = 16 } ]\n", "show.toml:2:20", "holds 0 to 15"},
      {"[cycling]\nslots = [ { first = 1 } ]\n", "show.toml:2:11", "needs its number"},
      {"[cycling]\nslots = [ { slot = 1 }, { slot = 1 } ]\n", "show.toml:2:34", "given twice"},
      {"[cycling]\nslots = [ { slot = 1, delay = 128 } ]\n", "show.toml:2:31", "-128 to 127"},
      {"[cycling]\nslots = [ { slot = 1, mode = \"spin\" } ]\n", "show.toml:2:30",
       "\"toward_higher\", \"toward_lower\", \"off\""},
      {"[cycling]\nslots = [ { slot = 1, speed = 2 } ]\n", "show.toml:2:23",
       "unknown setting cycling.slots.speed"},
      {"[fonts]\n2 = \"f.psf\"\n", "show.toml:2:1", "custom fonts are numbers 3-7"},
      {"[fonts]\n3 = \"\"\n", "show.toml:2:5", "names no file"},
      {"closing_message = \"" + std::string(64, 'x') + "yz\"\n", "show.toml:1:84",
       "has 66 characters; the text row shows 64"},
      {"closing_message = \"caf\\u00E9 \\u20AC\"\n", "show.toml:1:30",
       "'\xE2\x82\xAC' has no code page 437 form"},
      {"picture = \"none.png\"\n", "show.toml:1:11", "none.png: no such file"},
      {"script = \".\"\n", "show.toml:1:10", ": is a folder, not a file"},
      {"[[patch]]\noffset = 0\nbytes = \"0g\"\n", "show.toml:3:9", "hexadecimal"},
      {"[[patch]]\noffset = 105035\nbytes = \"0102\"\n", "show.toml:3:9", "reaches beyond"},
      {"[tune]\nmusic_on = true\n", "show.toml:2:12", "the tune has no notes"},
      {"allow_out_of_range = 1\n", "show.toml:1:22",
       "allow_out_of_range is true or false, not an integer"},
  };
  // Judges each case by its first diagnostic in file order and leaves others unchecked. If there
  // is none, the empty string makes both searches fail with the TOML printed, and the loop goes on
  // to the next case.
  for (const Case& c : cases) {
    const Loaded l = load(c.toml);
    EXPECT_FALSE(l.ok) << c.toml;
    const std::string first = l.first();
    EXPECT_NE(first.find(std::string("/") + c.where), std::string::npos) << c.toml << "\n" << first;
    EXPECT_NE(first.find(c.message), std::string::npos) << c.toml << "\n" << first;
  }
}

// Each setting of named choices lists its own names and the numbers that serve for it, and a
// misspelt name meets the names close to it.
TEST(ShowFolder, EachChoiceNamesItsOwnNamesAndNumbers) {
  // The names stand in the order of their numbers, 0 to 9. Entry and closing effects share them,
  // and closing adds one more as number 10, hence the ranges 0-9 and 0-10 in the messages.
  const std::string entry_names =
      "\"copy_whole_blanked\", \"wipe_rows_upward\", \"wipe_rows_downward\", "
      "\"wipe_columns_leftward\", \"wipe_columns_rightward\", \"wipe_rows_to_middle\", "
      "\"wipe_rows_from_middle\", \"wipe_columns_to_middle\", \"wipe_columns_from_middle\", "
      "\"fade_in_from_black\"";
  struct Case {
    std::string toml;
    std::string error;  // after "show.toml:"
  };
  // Three kinds of answer are told apart. A name close to none gets the full list, a near miss
  // gets one suggestion, and a near miss of an effect that cannot serve as an entry effect gets
  // the reason instead of a suggestion that would fail again. Numbers follow suit: 10 is known but
  // unsuited for entry, while 11 names nothing.
  const Case cases[] = {
      {"[effects]\nentry = \"spin\"\n",
       "2:9: error: effects.entry \"spin\" is not one of its names (the names are " + entry_names +
           "; a number 0-9 also serves)"},
      {"[effects]\nentry = true\n",
       "2:9: error: effects.entry is a name or a number, not a boolean (the names are " +
           entry_names + "; a number 0-9 also serves)"},
      {"[effects]\nclosing = \"spin\"\n",
       "2:11: error: effects.closing \"spin\" is not one of its names (the names are " +
           entry_names + ", \"fade_out_while_running\"; a number 0-10 also serves)"},
      {"[effects]\nopening = \"spin\"\n",
       "2:11: error: effects.opening \"spin\" is not one of its names (the names are "
       "\"keep_text_screen\", \"fade_text_screen\", \"slide_glyphs_right\", "
       "\"slide_glyphs_left\"; a number 0-3 also serves)"},
      {"[effects]\nentry = \"fade_out_while_running\"\n",
       "2:9: error: effects.entry \"fade_out_while_running\" serves only as a closing effect (as "
       "an entry effect it would run frames before the scroller has its font)"},
      {"[effects]\nentry = 10\n",
       "2:9: error: effects.entry 10 (fade_out_while_running) serves only as a closing effect (as "
       "an entry effect it would run frames before the scroller has its font)"},
      {"[effects]\nentry = 11\n",
       "2:9: error: entry effect 11 names no effect (the entry effects are 0-9)"},
      {"[effects]\nopening = 4\n",
       "2:11: error: opening effect 4 names no effect (the opening effects are 0-3)"},
      {"[effects]\nentry = \"fade_out_while_runing\"\n",
       "2:9: error: effects.entry \"fade_out_while_runing\" is not one of its names "
       "(\"fade_out_while_running\" serves only as a closing effect)"},
      {"[effects]\nentry = \"fade_in_from_blak\"\n",
       "2:9: error: effects.entry \"fade_in_from_blak\" is not one of its names (did you mean "
       "\"fade_in_from_black\"?)"},
      {"[effects]\nclosing = \"fade_out_while_runing\"\n",
       "2:11: error: effects.closing \"fade_out_while_runing\" is not one of its names (did you "
       "mean \"fade_out_while_running\"?)"},
      {"[effects]\nopening = \"fade_txt_screen\"\n",
       "2:11: error: effects.opening \"fade_txt_screen\" is not one of its names (did you mean "
       "\"fade_text_screen\"?)"},
      {"[cycling]\nslots = [ { slot = 1, mode = \"spin\" } ]\n",
       "2:30: error: cycling.slots.mode \"spin\" is not one of its names (the names are "
       "\"toward_higher\", \"toward_lower\", \"off\"; a number 0-255 also serves: 1 toward "
       "lower, 2 off, any other toward higher)"},
      {"[cycling]\nslots = [ { slot = 1, mode = \"of\" } ]\n",
       "2:30: error: cycling.slots.mode \"of\" is not one of its names (did you mean \"off\"?)"},
      {"[band]\nmotion = \"sideways\"\n",
       "2:10: error: band.motion \"sideways\" is not one of its names (the names are \"down\", "
       "\"up\", \"still\"; a number 0-255 also serves: 0 down, 4 still, any other up)"},
      {"[tune]\nvoice = \"hihgest\"\n",
       "2:9: error: tune.voice \"hihgest\" is not one of its names (did you mean \"highest\"?)"},
  };
  for (const Case& c : cases) {
    const Loaded l = load(c.toml);
    EXPECT_FALSE(l.ok) << c.toml;
    const std::string first = l.first();
    // Drops everything up to and including the ten characters of "show.toml:", which removes the
    // temporary path, and compares the rest in full. If the mark is absent, the whole line is
    // compared, so the failure shows what was reported.
    const auto at = first.find("show.toml:");
    EXPECT_EQ(at == std::string::npos ? first : first.substr(at + 10), c.error) << c.toml;
  }
}

// Misspelt settings and sections meet the known names close to them; a table that no section
// has is an unknown section.
TEST(ShowFolder, MisspeltNamesMeetTheCloseOnes) {
  struct Case {
    std::string toml;
    std::string error;  // after "show.toml:"
  };
  // Names of the same section are tried before those of others. A correct name in the wrong place
  // is stated as a fact, while a misspelt one is asked about with "did you mean". Closeness has a
  // limit: "clip" is too far from clip_left to be suggested.
  const Case cases[] = {
      {"closing_mesage = \"x\"\n",
       "1:1: error: unknown setting closing_mesage (did you mean closing_message?)"},
      {"Picture = \"p.png\"\n", "1:1: error: unknown setting Picture (did you mean picture?)"},
      {"[bnad]\ny = 3\n", "1:2: error: unknown section [bnad] (did you mean [band]?)"},
      {"[scroler]\nspeed = 2\n",
       "1:2: error: unknown section [scroler] (did you mean [scroller]?)"},
      {"[flavour]\nx = 1\n",
       "1:2: error: unknown section [flavour] (README.md lists the settings of show.toml)"},
      {"[scroller]\nsped = 2\n",
       "2:1: error: unknown setting scroller.sped (did you mean scroller.speed?)"},
      {"[band]\nclip_lfet = 2\n",
       "2:1: error: unknown setting band.clip_lfet (did you mean band.clip_left?)"},
      {"[band]\nclip = 2\n",
       "2:1: error: unknown setting band.clip (README.md lists the settings of show.toml)"},
      {"[cycling]\nslots = [ { slot = 1, frist = 2 } ]\n",
       "2:23: error: unknown setting cycling.slots.frist (did you mean cycling.slots.first?)"},
      {"[scroller]\nramp = { pattern = 1, start = 2, strat = 3 }\n",
       "2:34: error: unknown setting scroller.ramp.strat (did you mean scroller.ramp.start?)"},
      // A setting that its own section does not have, but another does: where it belongs.
      {"[band]\ny = 3\nclosing_mesage = \"x\"\n",
       "3:1: error: unknown setting band.closing_mesage (did you mean closing_message? It is a "
       "top-level setting, which must stand before the first [section])"},
      {"[band]\npicture = \"p.png\"\n",
       "2:1: error: unknown setting band.picture (picture is a top-level setting, which must "
       "stand before the first [section])"},
      {"[effects]\nspeed = 2\n",
       "2:1: error: unknown setting effects.speed (speed is a setting of [scroller])"},
      {"musik_on = true\n",
       "1:1: error: unknown setting musik_on (did you mean music_on? It is a setting of [tune])"},
      {"[cycling]\nslots = [ { slot = 1, transpose = 2 } ]\n",
       "2:23: error: unknown setting cycling.slots.transpose (transpose is a setting of [tune])"},
  };
  for (const Case& c : cases) {
    const Loaded l = load(c.toml);
    EXPECT_FALSE(l.ok) << c.toml;
    // The next line reads element 0, so an empty list must stop the test here. An ASSERT leaves
    // the whole test, and the remaining cases are then not run.
    ASSERT_FALSE(l.diagnostics.all().empty()) << c.toml;
    const std::string first = Diagnostics::one_line(l.diagnostics.in_file_order()[0]);
    const auto at = first.find("show.toml:");
    EXPECT_EQ(at == std::string::npos ? first : first.substr(at + 10), c.error) << c.toml;
  }
}

// Problems are listed file by file, show.toml first and then the files in the order it names
// them, each file's by line and column, whatever order the checks ran in.
TEST(ShowFolder, ProblemsAreListedInFileOrder) {
  // show.toml names the script before the picture, which is read first; its unknown setting
  // at line 1 is found after the settings of the sections, and the tune without notes after
  // every file.
  const Loaded l = load(
      "closing_mesage = \"x\"\nscript = \"s.txt\"\npicture = \"p.png\"\n[tune]\nfile = "
      "\"t.mml\"\nmusic_on = true\n[band]\ny = 999\n[effects]\nopening = 9\n[fonts]\n3 = "
      "\"f.psf\"\n",
      {{"s.txt", "[Tf,9]\nx [Zz]\n[END]\n"},
       {"t.mml", "T120\n"},
       {"p.png", "not a png"},
       {"f.psf", "not a font"}});
  EXPECT_FALSE(l.ok);
  std::vector<std::string> places;
  for (const Diagnostic& d : l.diagnostics.in_file_order()) {
    // Keeps the file's name without its folder. With no slash, rfind gives npos, and npos + 1
    // wraps to 0, so the whole string is kept.
    const auto slash = d.place.file.rfind('/');
    places.push_back(d.place.file.substr(slash + 1) + ":" + std::to_string(d.place.line) + ":" +
                     std::to_string(d.place.column));
  }
  // The script comes before the picture because show.toml names it first, and the font comes last.
  // Files that are not text have no line or column, so their errors stand at 0:0.
  const std::vector<std::string> expected = {
      "show.toml:1:1", "show.toml:6:12", "show.toml:8:5", "show.toml:10:11",
      "s.txt:1:5",     "s.txt:2:3",      "p.png:0:0",     "f.psf:0:0",
  };
  // Comparing the whole list also fixes the number of problems: a repeated or additional one fails
  // the test just as a wrong order does.
  EXPECT_EQ(places, expected);
}

// Nesting beyond any show's, characters that TOML allows only in strings and comments, and the
// forms that have driven a TOML reader astray are refused at their place, with one error each;
// dots, brackets and characters beyond ASCII in strings and comments are read as they are.
TEST(ShowFolder, DeepNestingStrayCharactersAndBrokenValuesAreRefusedAtTheirPlace) {
  // A key's dots make tables (its last name is the value's); a header's names are all tables.
  std::string deep_key = "a", deep_header = "[a", deep_array = "x = ";
  // The deepest nesting taken is 16, and each of these goes one past it. The key has 18 names, the
  // last of them the value's, which makes 17 tables; the header has 17 names, all tables; the
  // array opens 17 brackets. In the array, "x = " fills four columns, so the 17th bracket is at
  // column 21, where the error is expected.
  for (int i = 0; i < 17; ++i) deep_key += ".a";
  for (int i = 0; i < 16; ++i) deep_header += ".a";
  deep_array += std::string(17, '[') + std::string(17, ']') + "\n";
  struct Case {
    // Some cases contain a zero byte. Those are built with an explicit length, which must match
    // the literal, because a string made from the bare literal would end at that byte.
    std::string toml;
    const char* where;
    const char* message;
  };
  // Tables and lists count towards one depth. In the fourth case the section is level 1, the slots
  // list 2 and the inline table 3, so the 14th bracket of the value reaches level 17; it is the
  // one at column 29.
  const Case refused[] = {
      {deep_key + " = 1\n", "show.toml:1:34", "show.toml nests 17 levels deep here"},
      {deep_header + "]\n", "show.toml:1:33", "show.toml nests 17 levels deep here"},
      {deep_array, "show.toml:1:21", "show.toml nests 17 levels deep here"},
      {"[cycling]\nslots = [{ a = [[[[[[[[[[[[[[1]]]]]]]]]]]]]] }]\n", "show.toml:2:29",
       "nests 17 levels deep"},
      {"a = \xC2\xA1\n", "show.toml:1:5", "a character beyond ASCII outside a string"},
      {"caf\xC3\xA9 = 1\n", "show.toml:1:4", "a character beyond ASCII outside a string"},
      {"a = 1 \xE2\x80\x83\n", "show.toml:1:7", "a character beyond ASCII outside a string"},
      // A quote right after a bare value opens no string.
      {"a = 1\"\xEF\xBA\xBF\"\n", "show.toml:1:6", "unexpected '\"' after the value"},
      {"a = x'\xC3\xA9'\n", "show.toml:1:5", "x is not a value"},
      {"[a\"\xC3\xA9\"]\n", "show.toml:1:3", "expected \"]\" to close the table header, not '\"'"},
      {"[\n", "show.toml:1:2", "a table header needs a name"},
      {"[  # x\n", "show.toml:1:4", "a table header needs a name"},
      {"[[=]]\n", "show.toml:1:3", "expected a name, not \"=\""},
      {"[[ [a]]\n", "show.toml:1:4", "expected a name, not \"[\""},
      {std::string("\n[\0\0\0\tts]", 9), "show.toml:2:2",
       "a control character (U+0000) outside a string or a comment"},
      {"[cycling]\nslots = [{ counter = [[},\n", "show.toml:2:24",
       "expected a value or \"]\" in the list, not \"}\""},
      // A date with a "T" and no whole time after it.
      {"music_on = 1979-05-27Tu7:32:00Z\n", "show.toml:1:12",
       "needs its whole time after the date"},
      {"a = [1, 1979-05-27t:]\n", "show.toml:1:9", "needs its whole time after the date"},
      // A date, a blank and a digit are a date and a time.
      {"a=9660-05-27 7#d\n", "show.toml:1:3", "needs its whole time after the date"},
      {"[cycling]\nslots = [{ e=1979-02-27 0 },\n", "show.toml:2:14",
       "needs its whole time after the date"},
      {"a=9$60-0'-2_7 4\n", "show.toml:1:3", "\"9$60-0\" is not a number"},
      {std::string("e=1979-04-2\0 8]\n", 16), "show.toml:1:3",
       "\"1979-04-2\" is not a date or time"},
      {std::string("e=1\0 8]\n", 8), "show.toml:1:4",
       "a control character (U+0000) outside a string or a comment"},
      {"a = 1\x7F\n", "show.toml:1:6", "a control character (U+007F) outside a string"},
      // After a backslash only an escape's letter, or blanks and a line break; after a
      // line-ending backslash, blanks and line breaks are skipped up to any other character.
      {"closing_message = \"\"\"\n*963\\\xEF\xB8\xBF\"\"\"\n", "show.toml:2:5",
       "\"\\\xEF\xB8\xBF\" is no escape sequence"},
      {"closing_message = \"\\\xC3\xA9\"\n", "show.toml:1:20",
       "\"\\\xC3\xA9\" is no escape sequence"},
      {"closing_message = \"\"\"\\\n\t\xEF\xB7\xBF\"\"\"\n", "show.toml:1:19",
       "'\xEF\xB7\xBF' has no code page 437 form"},
      // A bare value ends at an equals sign, which no value is followed by.
      {"a=0x0====\"=\xEF\xB3\xBF\n", "show.toml:1:6", "unexpected \"=\" after the value"},
  };
  for (const Case& c : refused) {
    const Loaded l = load(c.toml);
    EXPECT_FALSE(l.ok) << c.toml;
    // One error exactly: after a broken value the reader must not go on to report the remains of
    // the line as further mistakes.
    ASSERT_EQ(l.diagnostics.error_count(), 1) << c.toml;
    const std::string first = l.first();
    EXPECT_NE(first.find(std::string("/") + c.where), std::string::npos) << c.toml << "\n" << first;
    EXPECT_NE(first.find(c.message), std::string::npos) << c.toml << "\n" << first;
  }
  // Text that would be refused outside strings and comments: eighteen dotted names, rows of
  // brackets, characters beyond ASCII and half-written dates. Quotes next to a closing delimiter
  // are tried as well: of the five apostrophes ending the fourth case, two belong to the text and
  // three close it. Two [[patch]] headers add two entries and do not count as a table given twice.
  const std::string accepted[] = {
      "closing_message = \"a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r [x] {y} # \xC3\xA9 \\\" [[\"\n",
      "closing_message = 'a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r [[[[[[[[[[[[[[[[[['\n",
      "closing_message = \"\"\"\n\xC3\xA9.[.].{.}.\"\".\"\"\"\"\n",
      "closing_message = '''a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r.s '''''\n",
      "# \xC3\xA9 [[[[[[[[[[[[[[[[[[[[ a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r\n[effects] # \xC3\xA9\n",
      "[cycling]\nslots = [\n  { slot = 0, first = 1 }, # \xC3\xA9 [[[[\n  { slot = 1 },\n]\n",
      "[\"effects\"]\n\"opening\" = 1\n'entry' = 2\n",
      "[ effects ]\nopening = 1 # a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r\n",
      "[[patch]]\noffset = 0\nbytes = \"00\"\n[[patch]]\noffset = 1\nbytes = \"01\"\n",
      "closing_message = \"1979-05-27T*:\" # 1979-05-27T*:\n",
      "closing_message = \"1979-05-27 7\" # 1979-05-27 7\n",
      "closing_message = \"\"\"a \\\n   b \\u00e9 \xC3\xA9 \\\"\"\"\"\n",
  };
  for (const std::string& toml : accepted) {
    const Loaded l = load(toml);
    EXPECT_TRUE(l.ok) << toml << "\n" << l.first();
  }
}

// With allow_out_of_range, a value that its field can hold is stored unchanged and draws a warning
// instead of an error. The three warnings are for the opening effect, the band's y and the speed.
TEST(ShowFolder, OutOfRangeValuesCanBeAllowed) {
  const Loaded l = load(
      "allow_out_of_range = true\n[effects]\nopening = 9\n[band]\ny = 190\n"
      "[scroller]\nspeed = 6\n");
  ASSERT_TRUE(l.ok) << l.first();
  EXPECT_EQ(l.diagnostics.warning_count(), 3);
  EXPECT_EQ(l.content->options.opening_effect, 9);
  EXPECT_EQ(l.content->band.band_y, 190);
  EXPECT_EQ(l.content->scroll_speed, 6);
  // Values beyond the field's width stay errors.
  EXPECT_FALSE(load("allow_out_of_range = true\n[band]\ny = 70000\n").ok);
}

// The first patch writes 3 over the opening effect that [effects] set to 1, which shows that
// patches are applied after the settings. Offset 771 is where the picture's pixels begin, and each
// pair of hexadecimal digits makes one byte. The given check replaces the one computed from "Hi".
TEST(ShowFolder, PatchesAndTheMessageCheckAreSetLast) {
  const Loaded l = load(
      "closing_message = \"Hi\"\nclosing_message_check = 0x12345678\n"
      "[effects]\nopening = 1\n[[patch]]\noffset = 0\nbytes = \"03\"\n"
      "[[patch]]\noffset = 771\nbytes = \"fffe\"\n");
  ASSERT_TRUE(l.ok) << l.first();
  EXPECT_EQ(l.content->options.opening_effect, 3);
  EXPECT_EQ(l.content->picture.pixels[0], 0xFF);
  EXPECT_EQ(l.content->picture.pixels[1], 0xFE);
  EXPECT_EQ(l.content->message_check, 0x12345678u);
}

// A path in show.toml is taken from the folder that holds show.toml. The folder is built by hand
// here because load puts show.toml at the top of its temporary folder, and this show must sit one
// level down, beside the shared tune.
TEST(ShowFolder, FilesMayLieOutsideTheFolder) {
  TempDir dir;
  std::filesystem::create_directories(dir / "show");
  testing::write_file(dir / "shared.mml", "C D E");
  testing::write_file(dir / "show/show.toml", "[tune]\nfile = \"../shared.mml\"\n");
  auto content = std::make_unique<ShowContent>();
  Diagnostics diagnostics;
  ASSERT_TRUE(load_show_folder(dir / "show", *content, diagnostics));
  EXPECT_EQ(song_note_count(content->song), 3);
}

TEST(ShowFolder, FileProblemsNameTheFileAndItsPlace) {
  const std::vector<testing::Rgb8> palette = {{0, 0, 0}};
  struct Case {
    std::string toml;
    std::vector<std::pair<std::string, std::string>> files;
    const char* where;
    const char* message;
  };
  // Errors in text files carry a line and a column, while those in binary files are matched by the
  // file's name alone. The sizes sit at the edge: 7001 characters overrun the 7000-byte script
  // area at the last one, and 9999 bytes are one short of a whole song area.
  const Case cases[] = {
      {"script = \"s.txt\"\n",
       {{"s.txt", "one\ntwo \xE2\x82\xAC\n"}},
       "s.txt:2:5",
       "has no code page 437 form"},
      {"script = \"s.txt\"\n", {{"s.txt", std::string(7001, 'x')}}, "s.txt:1:7001", "does not fit"},
      {"[tune]\nfile = \"t.mml\"\n",
       {{"t.mml", "T120\nC D Z"}},
       "t.mml:2:5",
       "'Z' is not an MML command"},
      {"[tune]\nfile = \"t.song\"\n",
       {{"t.song", std::string(9999, '\0')}},
       "t.song:",
       "a .song holds the song area's 10000 bytes"},
      {"[fonts]\n4 = \"f.psf\"\n",
       {{"f.psf", "\x72\xB5\x4A\x86 short"}},
       "f.psf:",
       "truncated PSF2 header"},
      {"picture = \"p.png\"\n", {{"p.png", "\x89PNG\r\n\x1a\n"}}, "p.png:", "truncated"},
  };
  for (const Case& c : cases) {
    const Loaded l = load(c.toml, c.files);
    EXPECT_FALSE(l.ok) << c.toml;
    const std::string first = l.first();
    EXPECT_NE(first.find(c.where), std::string::npos) << first;
    EXPECT_NE(first.find(c.message), std::string::npos) << first;
  }
}

// A file that cannot be read is an error at the place that names it, saying why in the folder's
// terms; the other files and settings are read and reported all the same.
TEST(ShowFolder, FilesThatCannotBeReadAreErrorsBesideTheOthers) {
  TempDir dir;
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here. The loader
  // has to find out what kind of file it is before it reads, or this test would hang.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  // The link points at itself, so following it never arrives at a file and the system gives up
  // with an error.
  std::filesystem::create_symlink(dir / "loop", dir / "loop");
  // On Linux /proc/self/mem can be opened, but reading it from address 0 fails, which gives an
  // error in the read and not in the open. The unknown band.width at the end shows that loading
  // carries on after four files have failed.
  testing::write_file(dir / "show.toml",
                      "picture = \"/proc/self/mem\"\nscript = \"loop\"\n[fonts]\n3 = \"fifo\"\n"
                      "4 = \"none.psf\"\n[band]\nwidth = 1\n");
  auto content = std::make_unique<ShowContent>();
  Diagnostics diagnostics;
  EXPECT_FALSE(load_show_folder(dir.path(), *content, diagnostics));
  const auto all = diagnostics.in_file_order();
  // Where each error stands, and what it says about the file.
  const std::pair<const char*, const char*> expected[] = {
      {"show.toml:1:11: error: ",
       "/proc/self/mem: cannot read: the system reports an input/output"},
      {"show.toml:2:10: error: ", "loop: its symbolic links go round in a loop"},
      {"show.toml:4:5: error: ", "fifo: is not a regular file (a FIFO)"},
      {"show.toml:5:5: error: ", "none.psf: no such file"},
      {"show.toml:7:1: error: ", "unknown setting band.width"},
  };
  // The loop below indexes the expected list by the actual one's length, so a difference in size
  // has to stop the test before that.
  ASSERT_EQ(all.size(), std::size(expected));
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::string line = Diagnostics::one_line(all[i]);
    EXPECT_NE(line.find(expected[i].first), std::string::npos) << line;
    EXPECT_NE(line.find(expected[i].second), std::string::npos) << line;
  }
}

// What stands at the folder's path when it is no folder: the one error says what it is.
TEST(ShowFolder, APathThatIsNoFolderSaysWhatItIs) {
  TempDir dir;
  testing::write_file(dir / "file", "");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  // Two links that point at each other. The first is created before its target exists, which is
  // allowed, since a symbolic link's target is not checked when it is made.
  std::filesystem::create_symlink(dir / "loop-b", dir / "loop-a");
  std::filesystem::create_symlink(dir / "loop-a", dir / "loop-b");
  // The link is followed, so the message speaks of the device behind it and not of a link.
  std::filesystem::create_symlink("/dev/null", dir / "device");
  // The first two cases both end in "no such folder", but the second has a plain file in the
  // middle of its path, and the message says so.
  const std::pair<std::string, const char*> cases[] = {
      {dir / "none", "no such folder"},
      {dir / "file/below", "no such folder (a part of its path is not a folder)"},
      {dir / "loop-a", "its symbolic links go round in a loop"},
      {dir / "file", "is a file, not a show folder"},
      {dir / "fifo", "is a FIFO, not a show folder"},
      {dir / "device", "is a device, not a show folder"},
  };
  for (const auto& [path, message] : cases) {
    auto content = std::make_unique<ShowContent>();
    Diagnostics diagnostics;
    EXPECT_FALSE(load_show_folder(path, *content, diagnostics));
    // One diagnostic and no more: when the folder itself cannot be used, there must be no second
    // complaint about a missing show.toml.
    ASSERT_EQ(diagnostics.all().size(), 1u) << path;
    // The error is about the path as a whole, so the line has no line or column number between the
    // path and "error".
    EXPECT_EQ(Diagnostics::one_line(diagnostics.all()[0]), path + ": error: " + message);
  }
}

// Draws one warning from each of three files, show.toml, the picture and the script, and checks
// that the load still succeeds. The warnings are indexed in file order, so entries 0, 1 and 2
// belong to those files in turn.
TEST(ShowFolder, WarningsLeaveTheShowPlayable) {
  // Three bytes for each pixel, all 200, make a plain grey picture of the full screen size. Being
  // RGB and without a palette, it is what draws the true-colour warning.
  std::vector<std::uint8_t> rgb(kPixelCount * 3, 200);
  const Loaded l =
      load("picture = \"p.png\"\nscript = \"s.txt\"\n[scroller]\nglyph_top = 3\n",
           {{"p.png", testing::png_file(kScreenWidth, kScreenHeight, PNG_COLOR_TYPE_RGB, 8, rgb)},
            {"s.txt", "Hi\n[END]\nnever shown\n"}});
  ASSERT_TRUE(l.ok) << l.first();
  ASSERT_EQ(l.diagnostics.warning_count(), 3);
  const auto all = l.diagnostics.in_file_order();
  EXPECT_NE(all[0].message.find("glyph_top is set by the show itself"), std::string::npos);
  EXPECT_NE(all[1].message.find("true-colour"), std::string::npos);  // slot 0 cycles
  EXPECT_NE(all[2].message.find("never shown"), std::string::npos);
  EXPECT_EQ(all[2].place.line, 3);
  // Reads the script area as a C string, so it stops at the first zero byte after the text. The
  // line holding only [END] adds no space of its own, the text after the marker is kept, and no
  // second marker is added.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(l.content->script.data())),
            "Hi [END]never shown");
}

}  // namespace
}  // namespace mode13::authoring
