/*
 * Builds a ShowContent from show.toml and the files it names, laid over the built-in image. The
 * overload that takes a path refuses what is not a folder, then passes a DiskFolder to the
 * overload that does the work. That one parses the TOML, puts plain settings straight into the
 * content, reads the named files through FolderReader, and ends with the closing message, the
 * patches and the checks. The order matters: pictures need the cycling slots already set, and
 * patches must land on everything else. After show.toml has been parsed, an error does not stop
 * the reading, so one run can list the problems of several files.
 */
#include "authoring/folder/show_folder.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "authoring/folder/folder_source.hpp"
#include "authoring/folder/input_file.hpp"
#include "authoring/font/font_file.hpp"
#include "authoring/picture/picture_import.hpp"
#include "authoring/script/script_check.hpp"
#include "authoring/script/script_text.hpp"
#include "authoring/settings/show_settings.hpp"
#include "authoring/settings/toml_text.hpp"
#include "authoring/tune/tune_file.hpp"
#include "content/builtin/builtin_image.hpp"
#include "content/content_image.hpp"
#include "content/message.hpp"
#include "io/whole_file.hpp"

namespace mode13::authoring {

namespace fs = std::filesystem;

// Works on the text of the path alone and never asks the disk: "shows/a" with "../b.psf" gives
// "shows/b.psf". An absolute name replaces the folder's path.
std::string shown_name(const fs::path& dir, const std::string& name) {
  return (dir / name).lexically_normal().string();
}

namespace {

// Reads one kind of file per method into the shared content. A method that fails returns before it
// touches its part, which then keeps the value it had. It holds references, so it must not outlive
// the load that made it; report may be null.
struct FolderReader {
  const FolderSource& folder;
  ShowContent& content;
  Diagnostics& diagnostics;
  SettingsContext& context;
  LoadReport* report;

  // The shown name is set before the read, so the caller has it for messages whatever the outcome.
  std::optional<std::vector<std::uint8_t>> read(const FileReference& file, std::string& shown) {
    shown = shown_name(folder.path(), file.name);
    return read_input_file(folder, file.name, shown, file.place, diagnostics);
  }

  // The options are taken by value because the entries kept for cycling are marked on this copy;
  // the report receives the marked copy.
  void picture(const FileReference& file, PictureOptions options) {
    const std::string shown = shown_name(folder.path(), file.name);
    const auto bytes =
        read_input_file(folder, file.name, shown, file.place, diagnostics, kMaxPictureFileBytes);
    if (!bytes) return;
    // The entries that a cycling slot rotates from the start are kept from a picture that is
    // converted, so that its own colours do not flicker; a [[picture.cycle]] range gives them
    // colours meant to move.
    const CycleTable& slots = content.cycle_slots;
    // Both ends count: a slot from 160 to 175 marks 16 entries. The slots must already hold what
    // show.toml gives them, or the wrong entries would be kept free.
    for (int s = 0; s < kCycleSlotCount; ++s)
      if (slots.mode[s] != kCycleOff)
        for (int i = slots.first[s]; i <= slots.last[s]; ++i) options.cycled.set(i);
    // Runs after the slots have been marked, so that a range given colours wins over a slot that
    // covers it.
    for (const CycleRange& c : options.cycles)
      for (int i = c.range.first; i <= c.range.last; ++i) options.cycled.reset(i);
    auto picture = std::make_unique<ImportedPicture>();
    if (!import_picture(*bytes, shown, options, *picture, diagnostics)) return;
    // The comma makes both assignments depend on the test for a report.
    if (report) report->picture = picture->report, report->picture_options = options;
    content.picture = picture->picture;
    if (picture->report.way != PictureReport::Way::as_is)
      diagnostics.info({shown}, describe(picture->report));
    const auto& modes = content.cycle_slots.mode;
    if (picture->numbered_colours &&
        std::any_of(modes.begin(), modes.end(), [](std::uint8_t m) { return m != kCycleOff; }))
      diagnostics.warning({shown},
                          "is a true-colour image: its colours are numbered in the order they "
                          "first appear, so the cycling ranges may not meet the colours meant",
                          "colour cycling needs an indexed image");
  }

  // The script read, for the check that runs once the whole show is in place.
  std::optional<ScriptBytes> script_read;
  std::string script_name;

  void script(const FileReference& file) {
    const auto bytes = read(file, script_name);
    if (!bytes) return;
    // The text is kept under the file's shown name before it is converted, so that it is there for
    // the messages of both the conversion and the later check.
    const std::string text(bytes->begin(), bytes->end());
    diagnostics.keep_text(script_name, text);
    ScriptBytes script;
    // A script with characters that have no byte is checked all the same, with placeholders
    // for them, so that its command errors are reported beside them.
    script_from_text(text, script_name, script, diagnostics);
    // A script too long for its field leaves the content's script alone and script_read empty,
    // which also skips the check at the end of the load.
    if (script.bytes.size() > kScriptSize) return;
    // Cleared first, so that a script shorter than the one it replaces leaves none of the old
    // bytes behind it.
    content.script.fill(0);
    std::copy(script.bytes.begin(), script.bytes.end(), content.script.begin());
    script_read = std::move(script);
  }

  // False when the tune could not be read.
  bool tune(const FileReference& file, const ShowToml& refs) {
    // The format comes from the file's name. MIDI settings beside another format are an error, but
    // the tune is still read so that its own mistakes are listed too.
    const TuneFormat format = tune_format_of(file.name);
    if (format != TuneFormat::midi && refs.midi_settings)
      diagnostics.error(*refs.midi_settings,
                        "track, channel, voice and transpose choose the notes of a MIDI file; " +
                            file.name + " is not one",
                        "a MIDI file's name ends in .mid or .midi");
    std::string shown;
    const auto bytes = read(file, shown);
    if (!bytes) return false;
    // Decoded into a local song, so that a tune that fails halfway leaves the content's song
    // whole.
    Song song{};
    if (!read_tune_file(*bytes, shown, format, refs.midi, song, context)) return false;
    content.song = song;
    return true;
  }

  void font(int slot, const FileReference& file) {
    std::string shown;
    const auto bytes = read(file, shown);
    if (!bytes) return;
    FontFile font;
    if (!read_font_file(*bytes, shown, font, diagnostics)) return;
    // Slots count from 0 and font numbers from kFirstCustomFont, so the glyphs go by slot and the
    // table entries by number.
    const int number = slot + kFirstCustomFont;
    // Cleared first, so that no earlier glyph bytes remain where the new font has fewer.
    content.custom_fonts[slot].fill(0);
    std::copy(font.glyphs.begin(), font.glyphs.end(), content.custom_fonts[slot].begin());
    content.font_table.height[number] = static_cast<std::uint16_t>(font.height);
    content.font_table.rom_selector[number] = 0;
  }
};

// Why what stands at a show folder's path, whose status is `status` (`ec` when it could not be
// found), is not one: "no such folder", "its symbolic links go round in a loop", "is a file, ...".
std::string not_a_folder(const fs::file_status& status, const std::error_code& ec) {
  // A path through a file also gives the type not_found, so ENOTDIR has to be asked about first.
  // ENOENT passes both tests and is told by its type below.
  if (ec && ec.value() == ENOTDIR) return "no such folder (a part of its path is not a folder)";
  if (ec && ec.value() != ENOENT) return io::file_error_text(ec.value());
  if (status.type() == fs::file_type::not_found) return "no such folder";
  if (fs::is_regular_file(status)) return "is a file, not a show folder";
  switch (status.type()) {
    case fs::file_type::fifo:
      return "is a FIFO, not a show folder";
    case fs::file_type::socket:
      return "is a socket, not a show folder";
    default:
      return "is a device, not a show folder";
  }
}

// Offsets count from the first byte of ShowContent, and each run must lie within it by the time it
// gets here. Where runs overlap, the later one wins.
void apply_patches(const std::vector<PayloadPatch>& patches, ShowContent& content) {
  auto* payload = reinterpret_cast<std::uint8_t*>(&content);
  for (const PayloadPatch& p : patches)
    std::memcpy(payload + p.offset, p.bytes.data(), p.bytes.size());
}

}  // namespace

bool load_show_folder(const fs::path& dir, ShowContent& content, Diagnostics& diagnostics,
                      const LoadOptions& options, LoadReport* report) {
  // Filled before the path is tested, so that the caller holds a whole content even when the
  // folder is refused.
  read_image(builtin_image(), content);
  std::error_code ec;
  // Follows symbolic links, so a link to a folder is accepted as a folder.
  const fs::file_status status = fs::status(dir, ec);
  if (!fs::is_directory(status)) {
    diagnostics.error({dir.string()}, not_a_folder(status, ec));
    return false;
  }
  return load_show_folder(DiskFolder(dir), content, diagnostics, options, report);
}

bool load_show_folder(const FolderSource& folder, ShowContent& content, Diagnostics& diagnostics,
                      const LoadOptions& options, LoadReport* report) {
  // Success is judged against this count, so errors already in the same Diagnostics do not fail
  // this load.
  const int errors_before = diagnostics.error_count();
  read_image(builtin_image(), content);

  const std::string toml_name = shown_name(folder.path(), kShowToml);
  std::string why;
  const auto toml_bytes = folder.read(kShowToml, kMaxInputFileBytes, why);
  if (!toml_bytes) {
    if (why == io::kNoSuchFile)
      diagnostics.error({toml_name}, "no show.toml: a show folder holds one",
                        "'mode13 new DIR' makes a starter folder");
    else
      diagnostics.error({toml_name}, why);
    return false;
  }
  const std::string toml_text(toml_bytes->begin(), toml_bytes->end());
  diagnostics.keep_text(toml_name, toml_text);
  const std::optional<toml::Document> document = read_toml(toml_text, toml_name, diagnostics);
  // Without a parsed document there are no settings or file names to go on with, so the load ends
  // here.
  if (!document) return false;

  SettingsContext context(toml_name, toml_text, diagnostics);
  context.allow_out_of_range(options.allow_out_of_range);
  ShowToml refs;
  // Fills two things at once: plain settings go into content, while file references and what has
  // to wait, such as the message and the patches, go into refs.
  read_show_toml(document->root(), context, content, refs);

  // Problems are listed file by file: show.toml, then the files in the order it names them.
  std::vector<const FileReference*> named;
  for (const auto* file : {&refs.picture, &refs.script, &refs.tune})
    if (*file) named.push_back(&**file);
  for (const auto& font : refs.fonts)
    if (font) named.push_back(&*font);
  std::stable_sort(named.begin(), named.end(), [](const FileReference* a, const FileReference* b) {
    return std::pair(a->place.line, a->place.column) < std::pair(b->place.line, b->place.column);
  });
  std::vector<std::string> file_order{toml_name};
  for (const FileReference* file : named)
    file_order.push_back(shown_name(folder.path(), file->name));
  diagnostics.order_files(std::move(file_order));

  FolderReader reader{folder, content, diagnostics, context, report, {}, {}};
  refs.picture_options.limits = options.picture_limits;
  if (refs.picture) reader.picture(*refs.picture, refs.picture_options);
  if (refs.script) reader.script(*refs.script);
  if (!refs.tune && refs.midi_settings)
    diagnostics.error(*refs.midi_settings,
                      "track, channel, voice and transpose choose the notes "
                      "of a MIDI file, but [tune] names no file");
  // Also true when no tune is named, since the built-in song then stands.
  const bool tune_read = !refs.tune || reader.tune(*refs.tune, refs);
  for (int slot = 0; slot < kCustomFontSlots; ++slot)
    if (refs.fonts[slot]) reader.font(slot, *refs.fonts[slot]);

  if (refs.message) {
    content.closing_message = scrambled(*refs.message, message_key);
    // The check value is taken from the plain message, not the scrambled one.
    content.message_check = crc32(*refs.message);
  }
  // Comes after the computed value because a check given in show.toml replaces it.
  if (refs.message_check) content.message_check = *refs.message_check;
  apply_patches(refs.patches, content);
  // The script's commands are read as the show reads them, with the fonts, the ramp sizes and
  // the settings that the show starts with.
  if (reader.script_read) check_script(*reader.script_read, content, reader.script_name, context);

  // Skipped after a failed tune, because the song is then not the author's. The place is that of
  // music_on, else of the tune, else show.toml as a whole.
  if (tune_read && content.music_on != 0 && song_note_count(content.song) == 0)
    context.out_of_range(refs.music_on.value_or(refs.tune ? refs.tune->place : Place{toml_name}),
                         "the music is on, but the tune has no notes",
                         "give [tune] a file with notes, or set music_on = false");
  // Read last, since the checks just above can still meet a value out of range.
  if (report) report->out_of_range_seen = context.out_of_range_seen();
  return diagnostics.error_count() == errors_before;
}

}  // namespace mode13::authoring
