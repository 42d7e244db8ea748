/*
 * Holds the one table behind the command list, the help texts and the dispatch in main. An entry
 * ties a name to the function that gives its description and to its body; commands() views the
 * whole table and find_command points into it, so both results stay valid for the whole run.
 */
#include "tools/mode13/commands.hpp"

namespace mode13::tools {

namespace {

// Taking the text by reference makes each instance a plain function that fits Command::usage and
// reads the pointer when called.
template <const char* const& text>
std::string usage_of() {
  return text;
}

const Command kCommands[] = {
    {"new", "new DIR", "write a starter show folder that plays at once", usage_of<kNewUsage>,
     new_command},
    {"check", "check DIR", "list a show folder's errors and warnings", usage_of<kCheckUsage>,
     check_command},
    {"build", "build SOURCE -o OUT",
     "make a show into a standalone intro, a Windows or DOS "
     "program, a web page or a .show image",
     usage_of<kBuildUsage>, build_command},
    {"run", "run SOURCE [options]",
     "play a show: a show folder, a .show image, a built intro, "
     "'builtin'",
     usage_of<kRunUsage>, run_command},
    {"record", "record SOURCE -o OUT", "record a show as a video, a GIF, a WAV or a PNG",
     record_usage, record_command},
    {"unpack", "unpack SOURCE -o DIR", "write a show back out as a show folder",
     usage_of<kUnpackUsage>, unpack_command},
    {"studio", "studio [-o FILE]", "write the studio, a web page that makes intros",
     usage_of<kStudioUsage>, studio_command},
};

}  // namespace

std::span<const Command> commands() {
  return kCommands;
}

const Command* find_command(std::string_view name) {
  for (const Command& c : kCommands)
    if (name == c.name) return &c;
  return nullptr;
}

}  // namespace mode13::tools
