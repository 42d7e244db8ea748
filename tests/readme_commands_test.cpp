// The README's commands work as written. Every line of its command blocks is one of: a command
// that runs a program of the build (run here, in the README's order, from a folder laid out as
// the repository's: build/release/bin, examples and docs), the built intro, a make target of the
// Makefile, a script of the repository, or a synopsis (`mode13 run SOURCE [...]`, with the
// capitals that name what a user fills in).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.hpp"
#include "support/tmux.hpp"

namespace mode13 {
namespace {

namespace fs = std::filesystem;
using testing::join;
using testing::read_file;
using testing::TempDir;

const std::string kSource = MODE13_SOURCE_DIR;
const std::string kBuildPrograms = "build/release/bin/";

// The lines of the README's ``` blocks, comments cut off, continuation lines of a synopsis
// (those that start with a space) left out.
std::vector<std::string> block_lines() {
  std::istringstream readme(read_file(kSource + "/README.md"));
  std::vector<std::string> lines;
  bool in_block = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.starts_with("```")) {
      in_block = !in_block;
      continue;
    }
    if (!in_block || line.empty() || line.starts_with(" ")) continue;
    const auto comment = line.find(" #");
    if (comment != std::string::npos) line.erase(comment);
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

bool starts_with_word(const std::string& line, const std::string& word) {
  return line == word || line.starts_with(word + " ");
}

std::vector<std::string> words_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// A usage line: it has a word that names what a user fills in (SOURCE, OUT.{mp4,gif}, [N], ...).
bool is_synopsis(const std::string& line) {
  static const std::vector<std::string> placeholders = {"SOURCE", "OUT",     "DIR", "NAME", "FILE",
                                                        "LIST",   "COMMAND", "N",   "S"};
  for (std::string word : words_of(line)) {
    std::erase_if(word, [](char c) { return c == '[' || c == ']'; });
    word = word.substr(0, word.find('.'));
    if (std::find(placeholders.begin(), placeholders.end(), word) != placeholders.end())
      return true;
  }
  return false;
}

// Whether a CMakeLists.txt of the tools or the benchmarks makes a program of this name.
bool is_built_program(const std::string& name) {
  for (const char* folder : {"/tools/CMakeLists.txt", "/bench/CMakeLists.txt"})
    if (read_file(kSource + folder).find("add_executable(" + name + " ") != std::string::npos)
      return true;
  return false;
}

// A command that does not end by itself or needs a window: it plays in the terminal until a key.
bool plays_until_a_key(const std::string& line) {
  return (line.starts_with(kBuildPrograms + "mode13 run ") &&
          line.find("--headless") == std::string::npos) ||
         line.starts_with("./");
}

// A folder laid out as the repository for the commands: the build's programs, the examples and
// a docs folder of its own.
void lay_out(const TempDir& dir) {
  fs::create_directories(dir / "build/release");
  fs::create_directory_symlink(MODE13_BIN_DIR, dir / "build/release/bin");
  fs::create_directory_symlink(kSource + "/examples", dir / "examples");
  fs::create_directory(dir / "docs");
}

// Runs `line` in the terminal of a tmux window, presses a key once it shows a picture, and
// gives its exit status and messages.
void play_in_terminal(const TempDir& dir, const std::string& line) {
  const std::string status = dir / "status";
  fs::remove(status);
  testing::Tmux tmux(join({"cd ", dir.path(), " && ", line, " >/dev/null 2>", dir / "err",
                           "; echo $? >", status, "; sleep 30"}));
  ASSERT_TRUE(testing::shows_picture(tmux, dir)) << line;
  tmux.keys("Space");
  ASSERT_TRUE(
      testing::wait_for([&] { return !read_file(status).empty(); }, std::chrono::seconds(30)))
      << line << " did not end after a key";
  EXPECT_EQ(read_file(status), "0\n") << line << ": " << read_file(dir / "err");
}

TEST(ReadmeCommands, EachLineIsACommandThatWorksOrASynopsis) {
  TempDir dir;
  lay_out(dir);
  const std::string makefile = read_file(kSource + "/Makefile");
  int run = 0;
  for (const std::string& line : block_lines()) {
    SCOPED_TRACE(line);
    if (line.starts_with(kBuildPrograms + "mode13 ") || line.starts_with("./")) {
      // Watching needs a window; the window host's tests cover it.
      if (line.find("--watch") != std::string::npos) continue;
      // The web player is built only where emscripten is installed.
      if (line.ends_with(".html") && !fs::exists(fs::path(MODE13_BIN_DIR) / "intro.html")) continue;
      // The studio's page also needs Node.js and npm.
      if (line.starts_with(kBuildPrograms + "mode13 studio") &&
          !fs::exists(fs::path(MODE13_BIN_DIR) / "studio.html"))
        continue;
      // So is the Windows player only where mingw-w64 is, by the release build.
      if (line.find("--target windows") != std::string::npos &&
          !fs::exists(fs::path(MODE13_BIN_DIR) / "intro-windows.exe"))
        continue;
      if (plays_until_a_key(line)) {
        play_in_terminal(dir, line);
      } else {
        const auto r = testing::run_tool({"sh", "-c", join({"cd ", dir.path(), " && ", line})});
        EXPECT_EQ(r.status, 0) << r.err;
      }
      ++run;
    } else if (line.starts_with(kBuildPrograms)) {
      // Some programs are built only in some builds (dos-pace where DOSBox is): the sources
      // name them.
      const std::string program = line.substr(0, line.find(' ')).substr(kBuildPrograms.size());
      EXPECT_TRUE(fs::exists(fs::path(MODE13_BIN_DIR) / program) || is_built_program(program))
          << "the build makes no " << program;
    } else if (starts_with_word(line, "make")) {
      // Quoted values of variables (FUZZ_TARGETS="png mml") are no targets.
      std::string unquoted;
      bool quoted = false;
      for (char c : line.substr(4)) {
        if (c == '"')
          quoted = !quoted;
        else if (!quoted)
          unquoted += c;
      }
      std::istringstream words(unquoted);
      for (std::string target; words >> target;) {
        if (target.find('=') != std::string::npos) continue;  // a variable, as PREFIX=...
        EXPECT_NE(makefile.find("\n" + target + ":"), std::string::npos)
            << "the Makefile has no target " << target;
      }
    } else if (line.starts_with("bench/") || line.starts_with("scripts/")) {
      const fs::path script = kSource + "/" + line.substr(0, line.find(' '));
      EXPECT_TRUE(fs::exists(script) &&
                  (fs::status(script).permissions() & fs::perms::owner_exec) != fs::perms::none)
          << script << " is not a program of the repository";
    } else if (line.starts_with("cmake ")) {
      const std::string presets = read_file(kSource + "/CMakePresets.json");
      const std::vector<std::string> words = words_of(line);
      for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i] != "--preset") continue;
        EXPECT_NE(presets.find("\"name\": \"" + words[i + 1] + "\""), std::string::npos)
            << "CMakePresets.json has no preset " << words[i + 1];
      }
    } else if (line.starts_with("mode13 ")) {
      EXPECT_TRUE(is_synopsis(line))
          << "a mode13 command without the build folder's path that is not a synopsis";
    }
  }
  // The newcomer's road, the tour and the web page at least.
  EXPECT_GE(run, 10);
  EXPECT_TRUE(fs::exists(dir / "mine-intro"));
  EXPECT_TRUE(fs::is_regular_file(dir / "again/show.toml"));
}

}  // namespace
}  // namespace mode13
