#pragma once

// What the studio's C API does, one function a call (studio_api.cpp turns them into C): each
// gives a StudioResult whose JSON says what came of it. The JSON members are listed in
// tools/studio/README.md.

#include <cstdint>
#include <span>
#include <string>

#include "tools/studio/studio_result.hpp"
#include "tools/studio/studio_show.hpp"

namespace mode13::studio {

// The kinds of output, numbered as the C API takes them.
enum class OutputKind : int { show = 0, linux_intro = 1, dos = 2, web = 3, windows = 4 };

// 'mode13 check': the report's text, and each diagnostic with its place (studio_check.cpp).
StudioResult check_show(const StudioShow& show);

// 'mode13 build' to `kind`, patched into a copy of `player` (none for a .show); a web page takes
// `title` (studio_build.cpp).
StudioResult build_show(const StudioShow& show, OutputKind kind,
                        std::span<const std::uint8_t> player, const std::string& title);

// 'mode13 unpack' of a .show, built intro or web page named `source`, as the files of a folder
// named `folder` (studio_unpack.cpp).
StudioResult unpack_show(std::span<const std::uint8_t> bytes, const std::string& source,
                         const std::string& folder);

// The built-in show's content image (studio_unpack.cpp).
StudioResult builtin_show();

// 'mode13 new': the starter folder's files, with the author's picture when `picture` is not
// empty (studio_unpack.cpp).
StudioResult starter_show(const std::string& folder, std::span<const std::uint8_t> picture,
                          const std::string& picture_name);

// The show's picture as the show will have it: the import's report and options, its pixels and
// palette (studio_picture.cpp).
StudioResult show_picture(const StudioShow& show);

// A MIDI file of the folder: its tracks and their channels, and what check says of it
// (studio_midi.cpp).
StudioResult midi_tune(const StudioShow& show, const std::string& path);

// The show folder as a .zip archive, its files inside a folder of the show's name; and the files
// of an archive named `source` (studio_zip.cpp).
StudioResult zip_show(const StudioShow& show);
StudioResult read_zip_folder(std::span<const std::uint8_t> bytes, const std::string& source);

// The settings of show.toml (studio_settings.cpp).
StudioResult settings_table();

// A result that says only that the call failed, and why, in one line.
StudioResult failure(const std::string& message);

}  // namespace mode13::studio
