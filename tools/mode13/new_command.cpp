#include <cstdio>

#include "authoring/folder/starter.hpp"
#include "tools/mode13/command_args.hpp"
#include "tools/mode13/commands.hpp"

namespace mode13::tools {

const char* const kNewUsage = R"(usage: mode13 new DIR

Writes a starter show folder DIR (a new folder, or an empty one): show.toml, picture.png,
script.txt and tune.mml. It plays at once: 'mode13 run DIR'.
)";

namespace {

int make_starter(const CommandArgs& args) {
  authoring::write_starter_show(args.input);
  std::fprintf(stderr, "mode13 new: wrote the starter show %s; play it with mode13 run %s\n",
               args.input.c_str(), args.input.c_str());
  return 0;
}

}  // namespace

int new_command(const std::vector<std::string>& args) {
  return run_folder_command("new", args, false, make_starter);
}

}  // namespace mode13::tools
