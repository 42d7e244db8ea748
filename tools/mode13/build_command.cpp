#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "content/content_image.hpp"
#include "io/atomic_file.hpp"
#include "io/whole_file.hpp"
#include "tools/common/show_source.hpp"
#include "tools/mode13/command_args.hpp"
#include "tools/mode13/folder_commands.hpp"

namespace mode13::tools {

namespace {

namespace fs = std::filesystem;

constexpr const char* kBuildUsage = R"(usage: mode13 build SOURCE -o OUT

Makes the show SOURCE (a show folder, a .show image, a built intro, or 'builtin') into OUT:
  OUT ending in .show   the content image
  any other OUT         a standalone intro: a copy of the player with the show inside,
                        which plays exactly as 'mode13 run SOURCE' does
Nothing is written when SOURCE has an error. The player is the program 'intro' beside mode13.
)";

constexpr unsigned kProgramMode = 0755;

// The player that a standalone intro is copied from: `intro` in the folder of this program.
fs::path player_path() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) throw std::runtime_error("cannot find this program's own folder (/proc/self/exe)");
  const fs::path player = self.parent_path() / "intro";
  if (!fs::is_regular_file(player, ec))
    throw std::runtime_error("cannot find the player: there is no program 'intro' beside " +
                             self.string() + " (looked for " + player.string() + ")");
  return player;
}

std::vector<std::uint8_t> read_program(const fs::path& path) {
  std::string why;
  std::optional<std::vector<std::uint8_t>> bytes = io::read_whole_file(path, why);
  if (!bytes || bytes->empty())
    throw std::runtime_error(path.string() + ": cannot read the player");
  return std::move(*bytes);
}

void write_intro(const std::string& out, const ContentImage& image) {
  const fs::path player = player_path();
  std::vector<std::uint8_t> program = read_program(player);
  const auto offset = find_embedded_image(program);
  if (!offset)
    throw std::runtime_error(player.string() + ": the player holds no content image to replace");
  std::copy(image.begin(), image.end(), program.begin() + static_cast<std::ptrdiff_t>(*offset));
  io::write_file_atomically(out, program.data(), program.size(), kProgramMode);
}

int build(const CommandArgs& args) {
  auto content = std::make_unique<ShowContent>();
  std::vector<std::string> warnings;
  load_show_source(args.input, *content, &warnings);
  for (const auto& w : warnings) std::fprintf(stderr, "%s\n", w.c_str());
  std::error_code ec;
  if (fs::is_directory(args.output, ec))
    throw io::OutputPlaceError(args.output + ": is a folder; give the name of the file to write");
  const ContentImage image = write_image(*content);
  const bool show_file = fs::path(args.output).extension() == ".show";
  if (show_file)
    io::write_file_atomically(args.output, image.data(), image.size());
  else
    write_intro(args.output, image);
  std::fprintf(stderr, "mode13 build: wrote %s (%s)\n", args.output.c_str(),
               show_file ? "a content image" : "a standalone intro");
  return 0;
}

}  // namespace

int build_command(const std::vector<std::string>& args) {
  return run_reporting_errors("build", kBuildUsage, args, true, build);
}

}  // namespace mode13::tools
