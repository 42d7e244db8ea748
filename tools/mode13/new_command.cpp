/*
 * Writes a starter show folder, with the user's own picture if one is given. The --picture option
 * is taken out of a copy of the arguments first, and the shared parser then sees what remains. A
 * given picture is read into memory before write_starter_show is called, so one that cannot be
 * read stops the command before that.
 */
#include <cstdio>

#include "authoring/folder/input_file.hpp"
#include "authoring/folder/starter.hpp"
#include "io/whole_file.hpp"
#include "tools/common/arg_reader.hpp"
#include "tools/common/show_source.hpp"
#include "tools/mode13/command_args.hpp"
#include "tools/mode13/commands.hpp"
#include "tools/mode13/exit_status.hpp"

namespace mode13::tools {

const char* const kNewUsage = R"(usage: mode13 new DIR [--picture FILE]

Writes a starter show folder DIR (a new folder, or an empty one): show.toml, picture.png,
script.txt and tune.mml. It plays at once: 'mode13 run DIR'.

  --picture FILE   start from your own picture instead of the drawn one: a PNG, JPEG, GIF or
                   PCX of any size and colour count, copied into DIR and made the show's
                   320x200 picture of 256 colours; its note says how
)";

namespace {

// Takes `--picture FILE` or `--picture=FILE` out of `args`.
std::string take_picture_option(std::vector<std::string>& args) {
  // A repeated option overwrites this, so the last picture given wins, and the earlier ones still
  // leave the list.
  std::string file;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--picture") {
      if (i + 1 >= args.size()) throw UsageError("--picture needs a file");
      file = args[i + 1];
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                 args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
      // Steps back because the next argument has moved into this place. With "--picture a.png DIR"
      // the index wraps below 0 and the loop's ++i brings it back to 0, where DIR now stands;
      // unsigned arithmetic makes that well defined.
      --i;
    } else if (args[i].rfind("--picture=", 0) == 0) {
      file = args[i].substr(10);
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i--));
    }
  }
  return file;
}

}  // namespace

int new_command(const std::vector<std::string>& given) {
  return run_command_body("new", [&] {
    std::vector<std::string> args = given;
    // Has to come before parse_command_args, which refuses any option it does not know, --picture
    // included.
    const std::string picture_file = take_picture_option(args);
    const CommandArgs parsed = parse_command_args(args, false);
    std::optional<authoring::StarterPicture> picture;
    if (!picture_file.empty()) {
      std::string why;
      auto bytes = io::read_whole_file(picture_file, authoring::kMaxPictureFileBytes, why);
      if (!bytes) throw SourceError(picture_file + ": " + why);
      picture = authoring::StarterPicture{picture_file, std::move(*bytes)};
    }
    std::string note;
    try {
      note = authoring::write_starter_show(parsed.input, picture ? &*picture : nullptr);
    } catch (const authoring::PictureRefused& e) {
      // Rethrown as a ShowFolderError so that run_command_body prints the text as it is, without
      // the "mode13 new:" prefix, and gives status 1.
      throw ShowFolderError(e.what());
    }
    if (picture)
      std::fprintf(
          stderr, "mode13 new: wrote the starter show %s with %s: %s; play it with mode13 run %s\n",
          parsed.input.c_str(), picture_file.c_str(), note.c_str(), parsed.input.c_str());
    else
      std::fprintf(stderr, "mode13 new: wrote the starter show %s; play it with mode13 run %s\n",
                   parsed.input.c_str(), parsed.input.c_str());
    return 0;
  });
}

}  // namespace mode13::tools
