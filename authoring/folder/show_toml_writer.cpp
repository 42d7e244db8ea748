/*
 * Turns a ShowContent into the text of a show.toml that sets the same values. Writer gathers the
 * lines, small helpers turn single values into TOML, and one function per larger table writes its
 * keys, with show_toml_text calling them in file order. That order is part of the format: a key
 * belongs to the last table header before it, so the top-level keys come first and the patches
 * last. Values without a name or short form are written as numbers, so that odd bytes survive too.
 * The named files themselves are not written here.
 */
#include "authoring/folder/show_toml_writer.hpp"

#include <cstdio>
#include <string_view>

#include "authoring/folder/patches.hpp"
#include "authoring/settings/colour_map_forms.hpp"
#include "authoring/settings/setting_names.hpp"
#include "content/cp437.hpp"
#include "content/message.hpp"
#include "content/payload_fields.hpp"
#include "content/utf8.hpp"

namespace mode13::authoring {

namespace {

// A value with a name becomes that name in quotes; one without becomes a bare number, so that it
// is not lost.
std::string choice_text(std::span<const NamedValue> names, std::uint8_t value) {
  const std::string_view name = name_of_value(names, value);
  if (name.empty()) return std::to_string(value);
  std::string quoted(1, '"');
  quoted += name;
  quoted += '"';
  return quoted;
}

// Only 0 and 1 have a boolean form. A byte such as 7 is written as 7, which keeps it apart from
// true.
std::string flag_text(std::uint8_t value) {
  return value == 0 ? "false" : value == 1 ? "true" : std::to_string(value);
}

// Both ends are included, so `to` must be below the size of the list. The caller picks the ranges
// so that each comment line stays short.
std::string names_comment(std::span<const NamedValue> names, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i <= to; ++i) {
    out += i == from ? "" : ", ";
    out += std::to_string(names[i].value);
    out += ' ';
    out += names[i].name;
  }
  return out;
}

// Collects the file in one string. take() moves that string out, so it has to be the last call.
class Writer {
 public:
  static constexpr std::size_t kCommentColumn = 32;
  static constexpr std::size_t kLineWidth = 100;

  // Called without text, it writes an empty line.
  void line(std::string_view text = {}) {
    out_ += text;
    out_ += '\n';
  }
  // "key = value", with the comment after it when it is short, or above it.
  void setting(std::string_view key, const std::string& value, std::string_view comment = {}) {
    std::string text(key);
    text += " = ";
    text += value;
    if (!comment.empty()) {
      // The comment goes on the same line only if the setting leaves at least one space before
      // column 32 and the comment has at most 66 characters. "speed = 4" has 9, so it is padded to
      // 32 and its comment follows "# ".
      if (text.size() < kCommentColumn && kCommentColumn + 2 + comment.size() <= kLineWidth) {
        text.resize(kCommentColumn, ' ');
        text += "# ";
        text += comment;
      } else {
        line("# " + std::string(comment));
      }
    }
    line(text);
  }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

std::string plain_message(const ShowContent& c) {
  // The same call scrambles and restores: applied to the stored message with the same key, it
  // gives the plain one back.
  const ClosingMessage plain = scrambled(c.closing_message, message_key);
  std::string text;
  // Trailing spaces are dropped, so a message of spaces alone becomes an empty string. Spaces at
  // the front and in the middle stay.
  std::size_t end = plain.size();
  while (end > 0 && plain[end - 1] == ' ') --end;  // the show pads with spaces again
  for (std::size_t i = 0; i < end; ++i) append_utf8(text, cp437_to_unicode[plain[i]]);
  return text;
}

void write_cycling(Writer& w, const CycleTable& c) {
  w.line("[cycling]");
  w.line("# Up to 16 palette ranges rotate, each at its own pace. first and last: the range of");
  w.line(
      "# palette entries (it wraps from 255 to 0); mode: \"toward_higher\", \"toward_lower\" or");
  w.line("# \"off\" (numbers: 1 lower, 2 off, any other higher); delay: frames between two steps");
  w.line("# (1 every frame, -128 to 127); counter: frames already counted at the start.");
  w.line("slots = [");
  // Slots that are off are written as well, because their range, delay and counter are part of the
  // content.
  for (int s = 0; s < kCycleSlotCount; ++s) {
    char buf[160];
    // The text from choice_text lives until this statement ends, so its pointer holds for the
    // whole call. The small integers are widened to int, which is what %d expects, so a negative
    // delay keeps its sign.
    std::snprintf(buf, sizeof buf,
                  "  { slot = %d, first = %d, last = %d, mode = %s, delay = %d, counter = %d },", s,
                  c.first[s], c.last[s], choice_text(kCycleModes, c.mode[s]).c_str(), c.delay[s],
                  c.counter[s]);
    w.line(buf);
  }
  w.line("]");
  w.line();
}

void write_colours(Writer& w, const ShowContent& c) {
  w.line("# The glyphs' colours, one of three ways: colour = N paints every glyph pixel colour N;");
  w.line("# ramp = { pattern = P, start = S } colours the glyph cell's positions S, S+1, ... in");
  w.line("# ramp pattern P (0 rows upward, 1 rows downward, 2 columns rightward, 3 leftward,");
  w.line("# 4-7 diagonals, 8 from the centre); colour_map = [256 colours] gives all 8 columns of");
  w.line("# the cell's 32 rows. Colour 0 is transparent.");
  // The shortest form that gives the map exactly is tried first: one colour, then a ramp. The full
  // list is left for a map that fits neither.
  if (const auto colour = single_colour(c.colour_map)) {
    w.setting("colour", std::to_string(*colour));
  } else if (const auto ramp = find_ramp(c)) {
    std::string value = "{ pattern = ";
    value += std::to_string(ramp->pattern);
    value += ", start = ";
    value += std::to_string(ramp->start);
    value += " }";
    w.setting("ramp", value);
  } else {
    w.line("colour_map = [");
    // One line per row of the cell, so the entry for row 2, column 3 is number 19 of the map. The
    // comma after the last entry is allowed in a TOML array.
    for (int r = 0; r < kGlyphCellRows; ++r) {
      std::string row = " ";
      for (int x = 0; x < kGlyphCellColumns; ++x) {
        row += ' ';
        row += std::to_string(c.colour_map[r * kGlyphCellColumns + x]);
        row += ',';
      }
      w.line(row);
    }
    w.line("]");
  }
}

void write_scroller(Writer& w, const ShowContent& c) {
  w.line("[scroller]");
  w.setting("speed", std::to_string(c.scroll_speed), "pixels per frame: 2, 4 or 8");
  w.setting("font", std::to_string(c.font_number), "0 the 8x8 font, 1 8x14, 2-7 8x16 or custom");
  w.setting("double_height", flag_text(c.double_height), "glyphs twice as tall");
  // Written between the other keys without a header of its own, so that the colour keys belong to
  // [scroller].
  write_colours(w, c);
  // Only unused entries at the end are cut. One in the middle is written as its number, so that
  // the colours after it keep their positions: 5, none, 7 and then nothing but unused entries
  // gives a list of three.
  std::size_t masks = kMaskColourCount;
  while (masks > 0 && c.mask_colours[masks - 1] == kNoMaskColour) --masks;
  std::string list = "[";
  for (std::size_t i = 0; i < masks; ++i)
    list += (i ? ", " : "") + std::to_string(c.mask_colours[i]);
  list += "]";
  w.setting("mask_colours", list, "picture colours text never covers (up to 8)");
  w.line("# The show sets these two itself when it selects the font at start-up; only a value");
  w.line("# stored in an image is kept here.");
  w.setting("glyph_top", std::to_string(c.glyph_top));
  w.setting("glyph_height", std::to_string(c.glyph_height));
  w.line();
}

void write_band(Writer& w, const ScrollBand& b) {
  // Values are written as they stand, with no clamping to the ranges that the comments name.
  w.line("[band]");
  w.line("# The 34-row band that carries the text: its first screen row, the rows at which it");
  w.line("# turns, the screen columns between which text shows, and how it moves.");
  w.setting("y", std::to_string(b.band_y), "0-166");
  w.setting("top", std::to_string(b.band_top), "upper turning row");
  w.setting("bottom", std::to_string(b.band_bottom), "lower turning row, at most 167");
  w.setting("clip_left", std::to_string(b.clip_left), "first column that shows text");
  w.setting("clip_right", std::to_string(b.clip_right), "first column that does not, up to 320");
  w.setting("motion", choice_text(kBandMotions, b.band_motion), "\"down\", \"up\" or \"still\"");
  w.line();
}

void write_patches(Writer& w, const std::vector<PayloadPatch>& patches) {
  // With no patches, not even the explaining comment is written.
  if (patches.empty()) return;
  w.line(
      "# Bytes of the content that no setting or file above can hold, written by unpack so that");
  w.line("# the folder builds to the same image byte for byte: offset counts from the content's");
  w.line("# first byte, bytes are hexadecimal. They are set last, over everything else.");
  for (const PayloadPatch& p : patches) {
    w.line("[[patch]]");
    // The comment names the field in which the run starts; a long run may reach into the fields
    // after it.
    w.setting("offset", std::to_string(p.offset), std::string(payload_field_at(p.offset)));
    std::string hex;
    for (std::uint8_t b : p.bytes) {
      // Room for two digits and the closing zero. Each byte takes exactly two digits, so 0x0A and
      // 0xFF together give "0aff".
      char buf[3];
      std::snprintf(buf, sizeof buf, "%02x", b);
      hex += buf;
    }
    w.setting("bytes", "\"" + hex + "\"");
  }
}

}  // namespace

std::string toml_string(std::string_view text) {
  std::string out = "\"";
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    // Moves pos past the character it decodes, so that start and pos enclose that character's
    // bytes.
    const auto cp = next_code_point(text, pos);
    if (!cp) {
      // A byte that does not decode is left out. Counting from start makes the loop move on by one
      // byte, wherever the failed call left pos.
      pos = start + 1;
      continue;
    }
    if (*cp == '"' || *cp == '\\') {
      out += '\\';
      out += static_cast<char>(*cp);
    } else if (*cp < 0x20 || *cp == 0x7F || *cp == 0xA0) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(*cp));
      out += buf;
    } else {
      // Other characters are copied as the bytes they came in, not encoded anew.
      out.append(text.substr(start, pos - start));
    }
  }
  return out + "\"";
}

std::string show_toml_text(const ShowContent& c, const FolderNames& names,
                           const TomlExtras& extras) {
  Writer w;
  w.line("# A Mode13 show folder. 'mode13 run .' plays it, 'mode13 check .' lists its mistakes,");
  w.line("# 'mode13 build . -o my-intro' makes it a standalone intro.");
  w.line("# Every setting may be left out: it then keeps the value the built-in show has.");
  w.line();
  if (extras.allow_out_of_range) {
    w.line(
        "# Values outside the show's ranges are only warned about (the image holds such values).");
    w.setting("allow_out_of_range", "true");
  }
  // The picture is given either by this key or by the [picture] table further down. Both together
  // would define the same name twice, which TOML refuses.
  if (extras.picture_table.empty()) {
    w.line(
        "# The picture: a 320x200 indexed PNG, GIF or 8-bit PCX is taken as it is; a PNG, JPEG,");
    w.line(
        "# GIF or PCX of any other size or colour count is made into one ([picture] in "
        "README.md).");
    w.setting("picture", toml_string(names.picture));
  }
  w.line(
      "# The scroll text, UTF-8: a line break joins two lines of text with one space, a line that");
  w.line("# holds only commands adds nothing but them. \"[END]\" is added when it is missing.");
  w.setting("script", toml_string(names.script));
  w.line("# The line written on the DOS screen when the show ends: up to 64 characters.");
  w.setting("closing_message", toml_string(plain_message(c)));
  const ClosingMessage plain = scrambled(c.closing_message, message_key);
  // Written only when the stored value differs from the message's own check. Otherwise the loader
  // computes it, and it stays right when the author edits the message.
  if (crc32(plain) != c.message_check) {
    w.line("# The image's check value does not match its message, so the show writes spaces.");
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(c.message_check));
    w.setting("closing_message_check", buf);
  }
  w.line();
  // Waits until the top-level keys are done; put earlier, this header would take the script and
  // the closing message into its table.
  if (!extras.picture_table.empty()) {
    w.line("[picture]");
    w.line(extras.picture_table);
  }

  w.line("[effects]");
  // The index ranges here and below are fixed and split the names over several lines. An effect
  // added to either list shows up in the comments only if its range is widened.
  w.line("# Opening effects, on the DOS screen: " + names_comment(kOpeningEffects, 0, 1) + ",");
  w.line("# " + names_comment(kOpeningEffects, 2, 3) + ".");
  w.setting("opening", choice_text(kOpeningEffects, c.options.opening_effect));
  w.line("# Picture effects: " + names_comment(kPictureEffects, 0, 2) + ",");
  w.line("# " + names_comment(kPictureEffects, 3, 5) + ",");
  w.line("# " + names_comment(kPictureEffects, 6, 8) + ",");
  w.line("# " + names_comment(kPictureEffects, 9, 10) + " (closing only).");
  w.setting("entry", choice_text(kPictureEffects, c.options.entry_effect), "brings the picture in");
  w.setting("closing", choice_text(kPictureEffects, c.options.closing_effect),
            "takes it away after the key");
  w.line();

  w.line("[tune]");
  w.line("# The tune: MML as BASIC's PLAY statement speaks it, a Standard MIDI File (.mid, .midi)");
  w.line("# or a raw .song of the song's 10000 bytes.");
  w.setting("file", toml_string(names.tune));
  w.setting("music_on", flag_text(c.music_on), "whether the tune plays from the start");
  // The MIDI settings are written as comments, not as keys, because the loader reports an error
  // when they stand beside a tune that is not a MIDI file.
  w.line("# A MIDI file's notes become one voice, as the speaker plays one note at a time:");
  w.line(
      "# track = 2                     # number (1 the first) or name; else the first with notes");
  w.line("# channel = 1                   # 1-16; else every channel but 10, the percussion");
  w.line(
      "# voice = \"highest\"             # where notes overlap: \"highest\", \"lowest\" or "
      "\"last\"");
  w.line("# transpose = 0                 # semitones up, or down below 0");
  w.line();

  write_cycling(w, c.cycle_slots);

  w.line("[fonts]");
  w.line("# Custom fonts for font numbers 3-7: PSF1 or PSF2 fonts 8 pixels wide and 1-16 rows");
  w.line("# high, or raw files of 256 glyphs. For example:  3 = \"fonts/big.psf\"");
  // Slot 0 is written under the number kFirstCustomFont. Slots without a name are skipped, so the
  // table may stay empty.
  for (int s = 0; s < kCustomFontSlots; ++s)
    if (!names.fonts[s].empty())
      w.setting(std::to_string(s + kFirstCustomFont), toml_string(names.fonts[s]));
  w.line();

  write_scroller(w, c);
  write_band(w, c.band);
  // Has to be the last part, since a plain key written after a [[patch]] header would belong to
  // that patch.
  write_patches(w, extras.patches);
  return w.take();
}

}  // namespace mode13::authoring
