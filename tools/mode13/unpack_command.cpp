/*
 * Turns a show back into an editable folder: run_folder_command is handed the arguments together
 * with `unpack`, which loads the source into memory and then writes the folder.
 */
#include <cstdio>
#include <memory>

#include "authoring/folder/unpack.hpp"
#include "tools/common/show_source.hpp"
#include "tools/mode13/command_args.hpp"
#include "tools/mode13/commands.hpp"

namespace mode13::tools {

const char* const kUnpackUsage = R"(usage: mode13 unpack SOURCE -o DIR

Writes the show SOURCE (a .show image, a built intro or web page, or 'builtin') as a show
folder DIR (a new folder, or an empty one): picture.png, script.txt, tune.song, its custom fonts
as PSF2 files and show.toml with every setting. 'mode13 build DIR' makes the same image again, byte for byte.

  -o, --output DIR         the folder to write (also --output=DIR)
  --help                   this text
)";

namespace {

int unpack(const CommandArgs& args) {
  // Held on the heap, so the size of ShowContent does not count against the stack.
  auto content = std::make_unique<ShowContent>();
  load_show_source(args.input, *content);
  authoring::unpack_show(*content, args.output);
  // An exception from either call above skips this line, so the message and status 0 stand for a
  // completed folder.
  std::fprintf(stderr, "mode13 unpack: wrote the show folder %s\n", args.output.c_str());
  return 0;
}

}  // namespace

int unpack_command(const std::vector<std::string>& args) {
  return run_folder_command("unpack", args, true, unpack);
}

}  // namespace mode13::tools
