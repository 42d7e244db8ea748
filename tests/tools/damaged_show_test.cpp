// A show whose image changed after it was built (a .show file, a built intro) does not play: mode13
// refuses it in one line that says so, before anything plays or is written, and a built intro
// says so in one line before it looks for a display. A show written before images carried a check
// value plays as it is (mode13 adds a one-line note) and builds again with one.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "content/builtin/builtin_image.hpp"
#include "support/content_images.hpp"
#include "support/process.hpp"
#include "support/run_outputs.hpp"
#include "tools/common/player_copy.hpp"
#include "tools/common/show_source.hpp"

namespace mode13 {
namespace {

using testing::ProcessResult;
using testing::TempDir;

// The built-in show as a .show file and as a built intro.
class DamagedShow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(testing::mode13({"build", "builtin", "-o", dir_ / "b.show"}).status, 0);
    ASSERT_EQ(testing::mode13({"build", "builtin", "-o", dir_ / "b-intro"}).status, 0);
    show_ = testing::read_file(dir_ / "b.show");
    intro_ = testing::read_file(dir_ / "b-intro");
  }

  // `bytes` written to the file `name`, made executable; its path.
  std::string file(const std::string& name, const std::string& bytes) const {
    const std::string path = dir_ / name;
    testing::write_file(path, bytes);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  }

  TempDir dir_;
  std::string show_, intro_;
};

TEST_F(DamagedShow, Mode13RefusesItInOneLineThatSaysSo) {
  const std::string damaged =
      "the show is damaged (its check value does not match); build it again";
  const std::size_t intro_image = testing::image_offset_in(intro_);
  struct Case {
    const char* name;
    std::string bytes;
    std::string says;
  };
  const Case cases[] = {
      {"payload.show", testing::with_image_byte_changed(show_, testing::kPayloadMiddleAt), damaged},
      {"check.show", testing::with_image_byte_changed(show_, testing::kCheckValueAt), damaged},
      {"version.show", testing::with_image_byte_changed(show_, 8),
       "unsupported format version 6 (this program reads versions 1 and 2)"},
      {"short.show", show_.substr(0, kImageHeaderSize + 1000),
       "image is 1016 bytes long, must be 105052 (16-byte header + payload)"},
      {"payload-intro", testing::with_image_byte_changed(intro_, testing::kPayloadMiddleAt),
       damaged},
      {"check-intro", testing::with_image_byte_changed(intro_, testing::kCheckValueAt), damaged},
      // An intro whose image's header or end is gone holds no image to play.
      {"magic-intro", testing::with_image_byte_changed(intro_, 1),
       "neither a content image nor a built intro"},
      {"short-intro", intro_.substr(0, intro_image + kImageHeaderSize + 1000),
       "neither a content image nor a built intro"},
  };
  for (const Case& c : cases) {
    const std::string path = file(c.name, c.bytes);
    const ProcessResult run = testing::mode13_run({path, "--headless", "--key-at-second", "2"});
    EXPECT_EQ(run.status, 2) << c.name << "\n" << run.err;
    EXPECT_EQ(run.err, testing::join({"mode13 run: ", path, ": ", c.says, "\n"}));
    EXPECT_EQ(run.out, "");
    // Nothing is built from it either.
    const ProcessResult build = testing::mode13({"build", path, "-o", dir_ / "out.show"});
    EXPECT_EQ(build.status, 2) << c.name << "\n" << build.err;
    EXPECT_EQ(build.err, testing::join({"mode13 build: ", path, ": ", c.says, "\n"}));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out.show")) << c.name;
  }
}

TEST_F(DamagedShow, AShowWrittenBeforeCheckValuesPlaysWithANoteAndBuildsAgainWithOne) {
  for (const std::string& path : {file("old.show", testing::with_version1_image(show_)),
                                  file("old-intro", testing::with_version1_image(intro_))}) {
    const std::string note = testing::join({path, ": ", tools::kUncheckedImageNote, "\n"});
    const ProcessResult run = testing::mode13_run({path, "--headless", "--key-at-second", "2"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "\r");
    EXPECT_EQ(run.err, note);

    const ProcessResult build = testing::mode13({"build", path, "-o", dir_ / "again.show"});
    EXPECT_EQ(build.status, 0) << build.err;
    EXPECT_EQ(build.err,
              note + "mode13 build: wrote " + (dir_ / "again.show") + " (a content image)\n");
    EXPECT_EQ(testing::read_file(dir_ / "again.show"), testing::image_text(builtin_image()));
    const ProcessResult again =
        testing::mode13_run({dir_ / "again.show", "--headless", "--key-at-second", "2"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, "");
  }
}

TEST_F(DamagedShow, ABuiltIntroSaysSoInOneLineBeforeItLooksForADisplay) {
  const char* const kCheck =
      ": the show in this program is damaged (its check value does not match); build it again\n";
  const char* const kHeader =
      ": the show in this program is damaged (its header is not a show's); build it again\n";
  struct Case {
    const char* name;
    std::size_t at;  // the byte of the image changed
    const char* says;
  };
  const Case cases[] = {
      {"payload-intro", testing::kPayloadMiddleAt, kCheck},
      {"last-byte-intro", kImageSize - 1, kCheck},
      {"check-intro", testing::kCheckValueAt, kCheck},
      {"version-intro", 8, kHeader},
      {"magic-intro", 3, kHeader},
  };
  // No display and no terminal (a session of its own): an intact intro would say so.
  const testing::EnvChanges no_display = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  for (const Case& c : cases) {
    const std::string path = file(c.name, testing::with_image_byte_changed(intro_, c.at));
    const ProcessResult r = testing::run_tool({"setsid", "-w", path}, no_display);
    EXPECT_EQ(r.status, 2) << c.name << "\n" << r.err;
    EXPECT_EQ(r.err, std::string(c.name) + c.says);
    EXPECT_EQ(r.out, "");
  }
}

// Playing under SDL's dummy drivers: still running after a while, having said nothing.
void expect_plays(const std::string& path) {
  testing::ChildProcess child(path, {}, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_TRUE(child.running()) << path << ": " << child.err();
  EXPECT_EQ(child.err(), "") << path;
  child.signal(SIGTERM);
  child.wait(5);
}

TEST_F(DamagedShow, ABuiltIntroPlaysAnIntactShowAndOneWrittenBeforeCheckValues) {
  const std::string old = testing::with_version1_image(intro_);
  ASSERT_NE(old, intro_);
  expect_plays(file("intro", intro_));
  expect_plays(file("old-intro", old));
  // A new image patched over the old one gives the program that mode13 build writes.
  const std::vector<std::uint8_t> patched =
      tools::player_with_image(dir_ / "old-intro", builtin_image());
  EXPECT_EQ(std::string(patched.begin(), patched.end()), intro_);
}

}  // namespace
}  // namespace mode13
