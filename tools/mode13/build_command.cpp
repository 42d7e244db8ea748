/*
 * Turns the arguments of `mode13 build` into one output file. `--target` is taken out first and
 * the remaining arguments go to the common parser; the kind of output then comes from the target
 * or, without one, from OUT's ending. The show is loaded and packed into a content image, which is
 * written as it is or placed inside the player for that kind. Bad arguments, a bad place for OUT
 * and an unusable player all end the command by an exception, before the single write at the end.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "content/content_image.hpp"
#include "io/atomic_file.hpp"
#include "tools/common/dos_file_name.hpp"
#include "tools/common/player_copy.hpp"
#include "tools/common/read_files.hpp"
#include "tools/common/show_source.hpp"
#include "tools/mode13/command_args.hpp"
#include "tools/mode13/commands.hpp"
#include "tools/mode13/exit_status.hpp"
#include "tools/mode13/player_path.hpp"
#include "tools/mode13/web_page.hpp"

namespace mode13::tools {

const char* const kBuildUsage = R"(usage: mode13 build SOURCE -o OUT [--target KIND]

Makes the show SOURCE (a show folder, a .show image, a built intro, or 'builtin') into OUT,
of the kind that --target names, else the kind that OUT's ending names:
  show     OUT ending in .show: the content image
  dos      OUT ending in .exe: a DOS program (any case; a name DOS can open, 8.3): the DOS
           player with the show inside, for a 386 with a VGA, or DOSBox
  web      OUT ending in .html: a web page that plays the show in a browser, opened from
           the disk too
  linux    any other OUT: a standalone intro, a copy of the player with the show inside,
           which plays exactly as 'mode13 run SOURCE' does
  windows  only with --target: a Windows program (name it NAME.exe), the Windows player
           with the show inside, for Windows 7 and later
Nothing is written when SOURCE has an error. The players are the programs 'intro',
'intro-dos.exe' and 'intro-windows.exe' and the page 'intro.html', beside mode13 or in
../share/mode13 from it.

  -o, --output OUT         the file to write (also --output=OUT)
  --target KIND            the kind of OUT: linux, windows, dos, web or show (also
                           --target=KIND)
  --help                   this text
)";

namespace {

namespace fs = std::filesystem;

// Read and run for everyone, write for the owner. Just the Linux intro is given this mode, as it
// must be executable where it is written.
constexpr unsigned kProgramMode = 0755;

constexpr const char* kWebPlayerHint =
    "; the web player is built where emscripten is installed (scripts/install-deps, then make)";
constexpr const char* kWindowsPlayerHint =
    "; the Windows player is built where mingw-w64 is installed (scripts/install-deps, then make)";

// The order matters: a value of this type is the index into kOutputNames, so a new kind needs its
// name at the same position there, besides a case in player_for and in build.
enum class Output { image, intro, dos_intro, web_page, windows_intro };

// The kinds by the names --target gives them.
struct Target {
  const char* name;
  Output kind;
};
// Both the lookup and the list of kinds in the error message come from this table, so a kind added
// here shows up in both.
constexpr Target kTargets[] = {{"linux", Output::intro},
                               {"windows", Output::windows_intro},
                               {"dos", Output::dos_intro},
                               {"web", Output::web_page},
                               {"show", Output::image}};

// The ending with its dot, in small letters: "DEMO.EXE" gives ".exe", "demo" gives an empty
// string, and so does a bare ".exe", which the library takes for a name without an extension.
std::string lower_extension(const std::string& out) {
  std::string extension = fs::path(out).extension().string();
  // The parameter is unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// The kind that OUT's ending names.
Output output_kind(const std::string& out) {
  if (fs::path(out).extension() == ".show") return Output::image;
  const std::string extension = lower_extension(out);
  if (extension == ".html") return Output::web_page;
  return extension == ".exe" ? Output::dos_intro : Output::intro;
}

// Names match exactly, capitals included. The names passed over are gathered on the way, so when
// the loop runs out the message can list them all: "linux, windows, dos, web, show".
Output target_kind(const std::string& name) {
  std::string names;
  for (const Target& t : kTargets) {
    if (name == t.name) return t.kind;
    names += names.empty() ? "" : ", ";
    names += t.name;
  }
  throw UsageError("--target " + name + ": no such kind of output; the kinds are " + names);
}

// The arguments without --target KIND (or --target=KIND), and the kind it names.
std::vector<std::string> take_target(const std::vector<std::string>& args,
                                     std::optional<Output>& target) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string value;
    if (args[i] == "--target") {
      if (i + 1 >= args.size()) throw UsageError("--target needs a value");
      // The next argument is the value whatever it looks like, and stepping `i` keeps it out of
      // `rest`.
      value = args[++i];
    } else if (args[i].rfind("--target=", 0) == 0) {
      // 9 is the length of "--target=". With nothing after it the value is empty, which matches no
      // kind and is refused by target_kind.
      value = args[i].substr(9);
    } else {
      rest.push_back(args[i]);
      continue;
    }
    // The optional doubles as the mark that a target was seen, so a second one is refused even if
    // it names the same kind.
    if (target) throw UsageError("--target is given twice");
    target = target_kind(value);
  }
  return rest;
}

// The player that an output of `kind` is copied from; none for a content image.
fs::path player_for(Output kind) {
  switch (kind) {
    case Output::image:
      return {};
    case Output::intro:
      return player_path("intro");
    case Output::dos_intro:
      return player_path("intro-dos.exe");
    case Output::web_page:
      return player_path("intro.html", kWebPlayerHint);
    case Output::windows_intro:
      return player_path("intro-windows.exe", kWindowsPlayerHint);
  }
  return {};
}

// The player with `image` inside; CannotRun when it is no usable player.
std::vector<std::uint8_t> intro_program(const ContentImage& image, const fs::path& player) {
  // The failure becomes a CannotRun with the same text; exceptions not derived from
  // std::runtime_error pass through unchanged.
  try {
    return player_with_image(player, image);
  } catch (const std::runtime_error& e) {
    throw CannotRun(e.what());
  }
}

void write_bytes(const std::string& out, std::span<const std::uint8_t> bytes, unsigned mode = 0) {
  io::write_file_atomically(out, bytes.data(), bytes.size(), mode);
}

const char* kOutputNames[] = {"a content image", "a standalone intro", "a DOS program",
                              "a web page", "a Windows program"};

int build(const CommandArgs& args, std::optional<Output> target) {
  // An explicit target wins over the ending: `-o demo.exe --target linux` makes a Linux intro,
  // while `-o demo.exe` alone makes a DOS program.
  const Output kind = target.value_or(output_kind(args.output));
  // This is a warning and the build goes on, since the file itself does not depend on its name.
  if (kind == Output::windows_intro && lower_extension(args.output) != ".exe")
    std::fprintf(stderr,
                 "mode13 build: warning: %s: Windows starts a program only by a name that ends "
                 "in .exe\n",
                 args.output.c_str());
  if (kind == Output::dos_intro) {
    // The last part of the path alone is tested, so the folders above it may have names that DOS
    // could not open.
    const std::string name = fs::path(args.output).filename().string();
    if (const auto problem = dos_name_problem(name))
      throw UsageError(args.output + ": not a name DOS can open: " + *problem);
  }
  auto content = std::make_unique<ShowContent>();
  std::vector<std::string> warnings;
  // Passed to the load and then asked about OUT below, so it has to live across both.
  ReadFiles read;
  load_show_source(args.input, *content, &warnings, &read);
  for (const auto& w : warnings) std::fprintf(stderr, "%s\n", w.c_str());
  // With an error code the tests do not throw: an OUT that does not exist yet counts as no folder.
  // A symbolic link to a folder is let through here.
  std::error_code ec;
  if (fs::is_directory(args.output, ec) && !fs::is_symlink(args.output, ec))
    throw io::OutputPlaceError(args.output + ": is a folder; give the name of the file to write");
  const ContentImage image = write_image(*content);
  // Everything is made in memory first, so that nothing is written when a player is missing.
  read.check_output(args.output, "");
  // Empty for a content image, whose case below does not use it.
  const fs::path player = player_for(kind);
  switch (kind) {
    case Output::image:
      write_bytes(args.output, image);
      break;
    case Output::intro:
      write_bytes(args.output, intro_program(image, player), kProgramMode);
      break;
    case Output::dos_intro:
    case Output::windows_intro:
      write_bytes(args.output, intro_program(image, player));
      break;
    case Output::web_page: {
      const std::string page = web_page(player, image, show_title(args.input));
      // The span only views the page's bytes, so `page` must stay alive until the write returns.
      write_bytes(args.output,
                  std::span(reinterpret_cast<const std::uint8_t*>(page.data()), page.size()));
      break;
    }
  }
  std::fprintf(stderr, "mode13 build: wrote %s (%s)\n", args.output.c_str(),
               kOutputNames[static_cast<int>(kind)]);
  return 0;
}

}  // namespace

int build_command(const std::vector<std::string>& args) {
  return run_command_body("build", [&] {
    std::optional<Output> target;
    const std::vector<std::string> rest = take_target(args, target);
    // The order is needed: take_target fills `target` and leaves `rest` without it, so the common
    // parser does not meet an option that belongs to this command.
    return build(parse_command_args(rest, true), target);
  });
}

}  // namespace mode13::tools
