#include "authoring/unpack.hpp"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "authoring/folder_files.hpp"
#include "authoring/font_file.hpp"
#include "authoring/new_folder.hpp"
#include "authoring/patches.hpp"
#include "authoring/script_text.hpp"
#include "authoring/show_folder.hpp"
#include "authoring/show_toml_writer.hpp"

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

std::unique_ptr<ShowContent> load_written(const fs::path& dir, bool allow, bool* out_of_range) {
  auto built = std::make_unique<ShowContent>();
  Diagnostics diagnostics;
  LoadReport report;
  if (!load_show_folder(dir, *built, diagnostics, {.allow_out_of_range = allow}, &report)) {
    std::string first = diagnostics.all().empty()
                            ? std::string("unknown error")
                            : Diagnostics::one_line(diagnostics.all().front());
    throw std::logic_error("the unpacked folder does not load: " + first);
  }
  if (out_of_range) *out_of_range = report.out_of_range_seen;
  return built;
}

}  // namespace

void unpack_show(const ShowContent& content, const fs::path& dir) {
  NewFolder folder(dir);
  const fs::path& out = folder.path();

  FolderNames names{"picture.png", "script.txt", "tune.song", {}};
  write_picture_file(out / names.picture, content.picture);
  write_text_file(out / names.script, script_file_text(content.script));
  write_binary_file(out / names.tune, content.song);
  for (int slot = 0; slot < kCustomFontSlots; ++slot) {
    if (!slot_in_use(content, slot)) continue;
    const int number = slot + kFirstCustomFont;
    fs::create_directories(out / "fonts");
    names.fonts[slot] = "fonts/font-" + std::to_string(number) + ".psf";
    write_binary_file(out / names.fonts[slot],
                      psf2_file(content.custom_fonts[slot], content.font_table.height[number]));
  }

  // What the files and settings give, and what only patches can give.
  TomlExtras extras;
  write_text_file(out / kShowToml, show_toml_text(content, names, extras));
  const auto first = load_written(out, true, &extras.allow_out_of_range);
  extras.patches = payload_differences(*first, content);
  if (extras.allow_out_of_range || !extras.patches.empty())
    write_text_file(out / kShowToml, show_toml_text(content, names, extras));

  const auto built = load_written(out, false, nullptr);
  if (payload_differences(*built, content).size() != 0)
    throw std::logic_error("the unpacked folder does not build to the same content");
  folder.commit();
}

}  // namespace mode13::authoring
