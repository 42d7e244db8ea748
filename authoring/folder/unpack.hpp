#pragma once

// A content back to a show folder that builds to the same content byte for byte.
//
// The folder holds picture.png (indexed, the palette's 6-bit levels as round(c x 255 / 63)), the
// script as UTF-8 text (script.txt), the song area as it stands (tune.song), every custom font
// that a font number uses as PSF2 (fonts/font-N.psf) and show.toml with every setting. Where
// these cannot hold the content exactly, show.toml carries the rest:
// - a closing message's byte 0 is written \u0000 in its string; a check value that does not
//   match the message is kept as closing_message_check;
// - values outside the show's ranges are written as they are, with allow_out_of_range = true;
// - anything else (palette components above 63, a script that the line-break rule cannot give,
//   font bytes no font uses, changed ramp patterns, ...) as [[patch]] entries of raw bytes.

#include <filesystem>

#include "authoring/folder/folder_source.hpp"
#include "content/show_content.hpp"

namespace mode13::authoring {

// The folder's files in memory, named `name` in messages. Every content gives one: the folder is
// built again before it is handed out, and throws std::logic_error if it does not build to
// `content` exactly.
MemoryFolder unpacked_folder(const ShowContent& content, const std::filesystem::path& name);

// Writes the folder `dir`, which must not exist or be an empty folder. Throws std::runtime_error
// when it cannot, leaving nothing behind.
void unpack_show(const ShowContent& content, const std::filesystem::path& dir);

}  // namespace mode13::authoring
