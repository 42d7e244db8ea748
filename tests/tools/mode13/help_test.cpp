// mode13's help and version: on standard output with status 0, complete (every command, and
// every option that a command's code reads is in its description), and errors of usage on
// standard error with status 2.

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "support/process.hpp"
#include "support/run_outputs.hpp"

namespace mode13 {
namespace {

using testing::ProcessResult;
using testing::TempDir;

// Every option name ("--seconds", "-o") that a source file of mode13 compares an argument with.
std::set<std::string> options_read_in(const std::string& file) {
  const std::string text = testing::read_file(MODE13_SOURCE_DIR "/" + file);
  std::set<std::string> names;
  const auto name_char = [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; };
  // A quote, one or two dashes, a letter, then letters and dashes.
  for (std::size_t at = text.find("\"-"); at != std::string::npos; at = text.find("\"-", at + 1)) {
    std::size_t end = at + 2;
    if (end < text.size() && text[end] == '-') ++end;
    if (end >= text.size() || text[end] < 'a' || text[end] > 'z') continue;
    while (end < text.size() && name_char(text[end])) ++end;
    names.insert(text.substr(at + 1, end - at - 1));
  }
  return names;
}

struct CommandCase {
  std::string name;
  std::vector<std::string> sources;  // the files whose options the command takes
};

const CommandCase kCommands[] = {
    {"new", {}},
    {"check", {}},
    {"build", {"tools/mode13/command_args.cpp"}},
    {"run", {"tools/mode13/run_command.cpp", "tools/common/arg_reader.cpp"}},
    {"record", {"tools/mode13/record_command.cpp", "tools/common/arg_reader.cpp"}},
    {"unpack", {"tools/mode13/command_args.cpp"}},
    {"studio", {"tools/mode13/studio_command.cpp"}},
};

TEST(Help, EveryWayOfAskingPrintsToStandardOutput) {
  const ProcessResult all = testing::mode13({"--help"});
  EXPECT_EQ(all.status, 0);
  EXPECT_EQ(all.err, "");
  EXPECT_NE(all.out.find("usage: mode13 COMMAND"), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("Exit status of every command"), std::string::npos) << all.out;
  for (const std::vector<std::string>& same : {std::vector<std::string>{"-h"}, {"help"}}) {
    const ProcessResult r = testing::mode13(same);
    EXPECT_EQ(r.status, 0) << same[0];
    EXPECT_EQ(r.out, all.out) << same[0];
    EXPECT_EQ(r.err, "") << same[0];
  }
  for (const CommandCase& c : kCommands) {
    const ProcessResult help = testing::mode13({"help", c.name});
    EXPECT_EQ(help.status, 0) << c.name;
    EXPECT_EQ(help.err, "") << c.name;
    EXPECT_EQ(help.out.rfind("usage: mode13 " + c.name + " ", 0), 0u) << help.out;
    // The whole help holds every command's description.
    EXPECT_NE(all.out.find(help.out), std::string::npos) << c.name;
    for (const char* flag : {"--help", "-h"}) {
      const ProcessResult r = testing::mode13({c.name, flag});
      EXPECT_EQ(r.status, 0) << c.name << " " << flag;
      EXPECT_EQ(r.out, help.out) << c.name << " " << flag;
      EXPECT_EQ(r.err, "") << c.name << " " << flag;
    }
    // Each option the command's code reads is described.
    for (const std::string& file : c.sources) {
      const std::set<std::string> options = options_read_in(file);
      EXPECT_FALSE(options.empty()) << file << " reads no option";
      for (const std::string& option : options)
        EXPECT_NE(help.out.find(option), std::string::npos) << c.name << ": " << option;
    }
  }
}

TEST(Help, AMissingCommandIsAUsageError) {
  const ProcessResult r = testing::mode13({});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("usage: mode13 COMMAND"), std::string::npos) << r.err;
}

// The version is the project's, with the commit that `git describe` names (or "unknown").
TEST(Version, NamesTheProjectVersionAndTheCommit) {
  const ProcessResult r = testing::mode13({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // "mode13 VERSION (commit NAME)" and a line break, NAME of letters, digits and ._-
  const std::string start = std::string("mode13 ") + MODE13_PROJECT_VERSION + " (commit ";
  ASSERT_EQ(r.out.rfind(start, 0), 0u) << r.out;
  ASSERT_GE(r.out.size(), start.size() + 3) << r.out;
  ASSERT_EQ(r.out.substr(r.out.size() - 2), ")\n") << r.out;
  const std::string commit = r.out.substr(start.size(), r.out.size() - start.size() - 2);
  for (const char c : commit)
    EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')
        << r.out;
  EXPECT_EQ(testing::mode13({"version"}).out, r.out);
}

// The script that writes the version header: the commit from git in a checkout, "unknown"
// elsewhere.
TEST(Version, TheCommitComesFromGitOrIsUnknown) {
  TempDir dir;
  const auto header = [&](const std::string& source) {
    const std::string out = dir / "version.hpp";
    const ProcessResult r =
        testing::run_tool({"cmake", "-DSOURCE_DIR=" + source, "-DVERSION=1.2.3", "-DOUTPUT=" + out,
                           "-P", MODE13_SOURCE_DIR "/cmake/BuildVersion.cmake"});
    EXPECT_EQ(r.status, 0) << r.err;
    return testing::read_file(out);
  };
  const std::string elsewhere = header(dir.path());
  EXPECT_NE(elsewhere.find("#define MODE13_VERSION \"1.2.3\"\n"), std::string::npos) << elsewhere;
  EXPECT_NE(elsewhere.find("#define MODE13_COMMIT \"unknown\"\n"), std::string::npos) << elsewhere;
  const ProcessResult git =
      testing::run_tool({"git", "-C", MODE13_SOURCE_DIR, "describe", "--always", "--dirty"});
  if (git.status != 0) GTEST_SKIP() << "the sources are no git checkout";
  const std::string commit = git.out.substr(0, git.out.find('\n'));
  const std::string here = header(MODE13_SOURCE_DIR);
  EXPECT_NE(here.find("#define MODE13_COMMIT \"" + commit + "\"\n"), std::string::npos) << here;
}

}  // namespace
}  // namespace mode13
