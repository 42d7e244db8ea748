// mode13 build SHOW -o NAME.html as an author runs it: the web player's page beside mode13 copied
// with the show's content image in its show block and the show's name as its title. A small page
// of the test's own stands in for the player, so that the build is checked without emscripten.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/process.hpp"

namespace mode13 {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::TempDir;

const std::string kMode13 = MODE13_BIN_DIR "/mode13";

const std::string kBlockStart = R"(<script type="application/octet-stream" id="mode13-show">)";

// A player page as the build leaves it: a title, a show block (here with an old show in it), and
// the player around them.
const std::string kPageHead = "<!doctype html>\n<html><head><title>Mode13</title></head><body>\n";
const std::string kPageTail =
    "</script>\n<script>/* the player: not a show block */ const x = '<b>';</script>\n"
    "</body></html>\n";
const std::string kPlayerPage = kPageHead + kBlockStart + "\nb2xk\n" + kPageTail;

std::optional<std::vector<std::uint8_t>> from_base64(const std::string& text) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::uint8_t> out;
  std::uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    if (c == '\n' || c == '=') continue;
    const std::size_t v = alphabet.find(c);
    if (v == std::string::npos) return std::nullopt;
    bits = bits << 6 | static_cast<std::uint32_t>(v);
    if ((count += 6) >= 8) {
      count -= 8;
      out.push_back(static_cast<std::uint8_t>(bits >> count));
    }
  }
  return out;
}

// mode13 copied into a folder of its own, with `page` beside it as intro.html (none when empty).
struct ToolFolder {
  TempDir dir;
  explicit ToolFolder(const std::string& page) {
    fs::copy_file(kMode13, dir / "mode13");
    fs::permissions(dir / "mode13", fs::perms::owner_all);
    if (!page.empty()) testing::write_file(dir / "intro.html", page);
  }
  ProcessResult mode13(const std::vector<std::string>& args) const {
    return testing::run_process(dir / "mode13", args);
  }
};

TEST(WebPage, BuildPutsTheShowAndItsNameIntoACopyOfThePlayerPage) {
  const ToolFolder tool(kPlayerPage);
  const std::string show = tool.dir / R"(a&b<"c">)";
  ASSERT_EQ(tool.mode13({"new", show}).status, 0);
  ASSERT_EQ(tool.mode13({"build", show, "-o", tool.dir / "show.show"}).status, 0);
  const std::string image = testing::read_file(tool.dir / "show.show");

  const ProcessResult r = tool.mode13({"build", show + "/", "-o", tool.dir / "show.html"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("a web page"), std::string::npos) << r.err;
  const std::string page = testing::read_file(tool.dir / "show.html");

  // The player around the title and the block is copied as it stands.
  const std::string title = "<title>a&amp;b&lt;&quot;c&quot;&gt;</title>";
  const std::string head = kPageHead.substr(0, kPageHead.find("<title>")) + title +
                           kPageHead.substr(kPageHead.find("</head>"));
  ASSERT_EQ(page.substr(0, head.size()), head);
  ASSERT_EQ(page.substr(head.size(), kBlockStart.size()), kBlockStart);
  ASSERT_EQ(page.substr(page.size() - kPageTail.size()), kPageTail);

  // The block holds the show's content image, base64 in short lines.
  const std::string block =
      page.substr(head.size() + kBlockStart.size(),
                  page.size() - kPageTail.size() - head.size() - kBlockStart.size());
  std::size_t longest = 0;
  for (std::size_t at = 0, next; at < block.size(); at = next + 1) {
    next = block.find('\n', at);
    if (next == std::string::npos) next = block.size();
    longest = std::max(longest, next - at);
  }
  EXPECT_LE(longest, 120u);
  const auto bytes = from_base64(block);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), image);
}

TEST(WebPage, ThePageIsNamedAfterTheShow) {
  const ToolFolder tool(kPlayerPage);
  ASSERT_EQ(tool.mode13({"new", tool.dir / "harbour"}).status, 0);
  ASSERT_EQ(tool.mode13({"build", "builtin", "-o", tool.dir / "night.show"}).status, 0);
  struct Case {
    std::string source;
    std::string title;
  };
  const Case cases[] = {
      {"builtin", "Mode13"},
      {tool.dir / "harbour", "harbour"},
      {tool.dir / "harbour/", "harbour"},
      {tool.dir / "harbour/.", "harbour"},
      {tool.dir / "night.show", "night"},
      {MODE13_BIN_DIR "/intro", "intro"},
  };
  for (const Case& c : cases) {
    const ProcessResult r = tool.mode13({"build", c.source, "-o", tool.dir / "p.html"});
    ASSERT_EQ(r.status, 0) << c.source << ": " << r.err;
    const std::string page = testing::read_file(tool.dir / "p.html");
    EXPECT_NE(page.find("<title>" + c.title + "</title>"), std::string::npos) << c.source;
  }
}

// Without a usable player page nothing is written, and the message says where the page comes
// from.
TEST(WebPage, BuildNeedsAPlayerPageWithOneShowBlock) {
  struct Case {
    std::string page;
    std::string message;
  };
  const Case cases[] = {
      {"", "cannot find the player 'intro.html'"},
      {kPageHead + "<p>no block</p>" + kPageTail, "has no single show block"},
      {kPageHead + kBlockStart + kBlockStart + kPageTail, "has no single show block"},
      {kPageHead + kBlockStart, "has no end to its show block"},
      {"<html>" + kBlockStart + kPageTail, "has no single title"},
  };
  for (const Case& c : cases) {
    const ToolFolder tool(c.page);
    const ProcessResult r = tool.mode13({"build", "builtin", "-o", tool.dir / "out.html"});
    EXPECT_EQ(r.status, 2) << c.message;  // found before anything is written
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(testing::list_dir(tool.dir.path()).size(), c.page.empty() ? 1u : 2u) << c.message;
  }
  const ToolFolder none("");
  const ProcessResult r = none.mode13({"build", "builtin", "-o", none.dir / "out.html"});
  EXPECT_NE(r.err.find("emscripten"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(none.dir / "intro.html"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace mode13

namespace mode13 {
namespace {

// A built page is a SOURCE like a built intro: `mode13 run` plays its show and `mode13 build`
// takes it back out, the same image byte for byte; a page whose block holds no show is refused.
TEST(WebPage, APageIsASourceThatRunAndBuildRead) {
  const ToolFolder tool(kPlayerPage);
  ASSERT_EQ(tool.mode13({"new", tool.dir / "mine"}).status, 0);
  ASSERT_EQ(tool.mode13({"build", tool.dir / "mine", "-o", tool.dir / "mine.show"}).status, 0);
  ASSERT_EQ(tool.mode13({"build", tool.dir / "mine", "-o", tool.dir / "mine.html"}).status, 0);
  const ProcessResult back =
      tool.mode13({"build", tool.dir / "mine.html", "-o", tool.dir / "back.show"});
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(testing::read_file(tool.dir / "back.show"), testing::read_file(tool.dir / "mine.show"));
  for (const char* source : {"mine.show", "mine.html"}) {
    const ProcessResult run =
        tool.mode13({"run", tool.dir / source, "--headless", "--stop-after-seconds", "3", "--trace",
                     tool.dir / (std::string(source) + ".trace")});
    EXPECT_EQ(run.status, 3) << source << ": " << run.err;
  }
  EXPECT_EQ(testing::read_file(tool.dir / "mine.html.trace"),
            testing::read_file(tool.dir / "mine.show.trace"));
  // The player's own page before a build holds an old block that is no show.
  testing::write_file(tool.dir / "old.html", kPlayerPage);
  const ProcessResult old = tool.mode13({"run", tool.dir / "old.html", "--headless"});
  EXPECT_NE(old.status, 0);
  EXPECT_NE(old.err.find("a web page whose show block holds no content image"), std::string::npos)
      << old.err;
}

}  // namespace
}  // namespace mode13
