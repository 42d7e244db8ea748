#include "authoring/folder/unpack.hpp"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "authoring/folder/folder_files.hpp"
#include "authoring/folder/folder_source.hpp"
#include "authoring/folder/new_folder.hpp"
#include "authoring/folder/patches.hpp"
#include "authoring/folder/show_folder.hpp"
#include "authoring/folder/show_toml_writer.hpp"
#include "authoring/font/font_file.hpp"
#include "authoring/script/script_text.hpp"

namespace mode13::authoring {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kScriptWrapColumns = 72;

// The script area up to its last byte that is not 0: the zero padding is what the folder gives
// back for nothing.
std::span<const std::uint8_t> script_content(const ScriptText& script) {
  std::size_t end = script.size();
  while (end > 0 && script[end - 1] == 0) --end;
  return std::span(script).first(end);
}

bool text_gives(const std::string& text, std::span<const std::uint8_t> bytes) {
  Diagnostics quiet;
  ScriptBytes back;
  return script_from_text(text, "script.txt", back, quiet) &&
         std::equal(back.bytes.begin(), back.bytes.end(), bytes.begin(), bytes.end());
}

// The wrapped text when it turns back into the same bytes, else the text on one line (which
// differs only for byte strings that no text gives; patches then carry the difference).
std::string script_file_text(const ScriptText& script) {
  auto bytes = script_content(script);
  // A script without an end marker gets one when the folder is built; it must still fit.
  constexpr std::size_t kMarkerSize = 5;
  if (!find_end_marker(bytes) && bytes.size() > kScriptSize - kMarkerSize)
    bytes = bytes.first(kScriptSize - kMarkerSize);
  std::string text = script_to_text(bytes, kScriptWrapColumns);
  if (text_gives(text, bytes)) return text;
  return script_to_text(bytes, 0);
}

// Font number s + 3 uses its custom slot with a height a PSF file can hold.
bool slot_in_use(const ShowContent& c, int slot) {
  const int number = slot + kFirstCustomFont;
  const int height = c.font_table.height[number];
  return c.font_table.rom_selector[number] == 0 && height >= 1 && height <= kMaxCustomFontHeight;
}

// The folder built as a user builds it, or as far as `allow` lets it; throws std::logic_error
// when it does not load.
std::unique_ptr<ShowContent> load_written(const MemoryFolder& folder, bool allow,
                                          bool* out_of_range) {
  auto built = std::make_unique<ShowContent>();
  Diagnostics diagnostics;
  LoadReport report;
  LoadOptions options;
  options.allow_out_of_range = allow;
  if (!load_show_folder(folder, *built, diagnostics, options, &report)) {
    const auto all = diagnostics.in_file_order();
    const std::string first =
        all.empty() ? std::string("unknown error") : Diagnostics::one_line(all.front());
    throw std::logic_error("the unpacked folder does not load: " + first);
  }
  if (out_of_range) *out_of_range = report.out_of_range_seen;
  return built;
}

}  // namespace

MemoryFolder unpacked_folder(const ShowContent& content, const fs::path& name) {
  MemoryFolder folder(name);
  FolderNames names{"picture.png", "script.txt", "tune.song", {}};
  folder.add(names.picture, picture_file_bytes(content.picture));
  folder.add(names.script, script_file_text(content.script));
  folder.add(names.tune, std::vector<std::uint8_t>(content.song.begin(), content.song.end()));
  for (int slot = 0; slot < kCustomFontSlots; ++slot) {
    if (!slot_in_use(content, slot)) continue;
    const int number = slot + kFirstCustomFont;
    names.fonts[slot] = "fonts/font-" + std::to_string(number) + ".psf";
    folder.add(names.fonts[slot],
               psf2_file(content.custom_fonts[slot], content.font_table.height[number]));
  }

  // What the files and settings give, and what only patches can give. Each load reads the folder
  // as it then stands, values out of range allowed; a load of show.toml in its final form that
  // meets no value out of range, or whose show.toml allows them itself, is the build a user makes.
  TomlExtras extras;
  folder.add(kShowToml, show_toml_text(content, names, extras));
  bool out_of_range = false;
  std::unique_ptr<ShowContent> built = load_written(folder, true, &out_of_range);
  extras.patches = payload_differences(*built, content);
  bool final_form = extras.patches.empty() && !out_of_range;
  if (!extras.patches.empty()) {
    // The patches may bring values out of range that the files alone did not have (a font table
    // entry, a script without its end marker): whether to allow them is decided with them.
    extras.allow_out_of_range = out_of_range;
    folder.add(kShowToml, show_toml_text(content, names, extras));
    built = load_written(folder, true, &out_of_range);
    final_form = extras.allow_out_of_range || !out_of_range;
    extras.allow_out_of_range = extras.allow_out_of_range || out_of_range;
  } else {
    extras.allow_out_of_range = out_of_range;
  }
  if (!final_form) {
    folder.add(kShowToml, show_toml_text(content, names, extras));
    built = load_written(folder, false, nullptr);
  }
  if (!payload_differences(*built, content).empty())
    throw std::logic_error("the unpacked folder does not build to the same content");
  return folder;
}

void unpack_show(const ShowContent& content, const fs::path& dir) {
  NewFolder out(dir);
  unpacked_folder(content, out.final_path()).write_into(out.path(), out.final_path());
  out.commit();
}

}  // namespace mode13::authoring
