// What the core plays and what it says: every kind of content (a .show, a built intro for Linux,
// DOS and Windows, a web page, a show folder's show.toml) plays the same show as `mode13 run`;
// content that cannot be played says why in the frontend's log and on its screen; the core tells
// the frontend its rate, its geometry and that it keeps no save states; and the library exports
// the libretro entry points alone and needs no library but glibc's and the image libraries.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/pictures/frame_files.hpp"
#include "support/process.hpp"
#include "support/run_outputs.hpp"
#include "test_frontend.hpp"

namespace mode13 {
namespace {

using testing::TempDir;

const std::string kTour = MODE13_SOURCE_DIR "/examples/tour";

// The refresh at which the tour shows its picture with the title's text in the band.
constexpr std::uint64_t kBandRefresh = 400;

testing::CoreFrame native_tour_refresh(const TempDir& dir, std::uint64_t k) {
  const auto run = testing::mode13_run({kTour, "--headless", "--dump-frames", std::to_string(k),
                                        "--dump-dir", dir.path(), "--stop-after-seconds", "10"});
  EXPECT_EQ(run.status, 3) << run.err;
  const testing::Dump dump{testing::read_file(host::frame_file_name(dir.path(), k, "bin"))};
  return testing::expected_frame(dump.vga(), k);
}

bool has_line(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& line : lines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

TEST(LibretroCore, PlaysEveryKindOfContentAsModeThirteenRunDoes) {
  TempDir dir;
  const testing::CoreFrame want = native_tour_refresh(dir, kBandRefresh);
  std::vector<std::pair<std::string, std::string>> contents = {
      {"show folder", kTour + "/show.toml"}};
  // Each kind that the build made the player for (the sanitizer build makes no players for
  // other machines).
  struct Built {
    std::string name, player;
    std::vector<std::string> options;
  };
  const Built built[] = {
      {"tour.show", "", {}},
      {"tour-intro", "intro", {}},
      {"tour.html", "intro.html", {}},
      {"TOUR.EXE", "intro-dos.exe", {}},
      {"tour.exe", "intro-windows.exe", {"--target", "windows"}},
  };
  for (const Built& b : built) {
    if (!b.player.empty() && !std::filesystem::exists(MODE13_BIN_DIR "/" + b.player)) continue;
    std::vector<std::string> args = {"build", kTour, "-o", dir / b.name};
    args.insert(args.end(), b.options.begin(), b.options.end());
    const auto made = testing::mode13(args);
    ASSERT_EQ(made.status, 0) << b.name << ": " << made.err;
    contents.emplace_back(b.name, dir / b.name);
  }
  for (const auto& [name, path] : contents) {
    SCOPED_TRACE(name);
    testing::TestFrontend frontend;
    ASSERT_TRUE(frontend.ok());
    ASSERT_TRUE(frontend.load(path));
    frontend.keep_frames(false);
    for (std::uint64_t k = 0; k < kBandRefresh; ++k) frontend.run();
    EXPECT_EQ(frontend.last_frame().width, 320u);
    EXPECT_TRUE(frontend.last_frame().pixels == want.pixels) << "not the tour's refresh";
    EXPECT_FALSE(has_line(frontend.log(), "ERROR")) << frontend.log().front();
  }
}

TEST(LibretroCore, ContentThatCannotPlaySaysWhyInTheLogAndOnTheScreen) {
  TempDir dir;
  std::filesystem::create_directories(dir / "broken");
  testing::write_file(dir / "broken/show.toml", "[band]\nspeed = \"fast\"\n");
  testing::write_file(dir / "not-a-show.show", "just some text\n");
  const auto made = testing::mode13({"build", kTour, "-o", dir / "damaged.show"});
  ASSERT_EQ(made.status, 0) << made.err;
  std::string damaged = testing::read_file(dir / "damaged.show");
  damaged[damaged.size() / 2] ^= 0x40;
  testing::write_file(dir / "damaged.show", damaged);

  struct Case {
    std::string path;
    std::string said;  // a part of the error line
  } cases[] = {
      {dir / "broken/show.toml", "show.toml:2"},
      {dir / "not-a-show.show", "neither a content image nor a built intro"},
      {dir / "damaged.show", "check value"},
      {dir / "missing.show", "missing.show"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    testing::TestFrontend frontend;
    ASSERT_TRUE(frontend.ok());
    // The content loads: its errors stand on the screen for the viewer to read.
    ASSERT_TRUE(frontend.load(c.path));
    ASSERT_FALSE(frontend.log().empty());
    EXPECT_TRUE(has_line(frontend.log(), "ERROR")) << frontend.log().front();
    EXPECT_TRUE(has_line(frontend.log(), c.said)) << frontend.log().front();
    ASSERT_EQ(frontend.messages().size(), 1u);
    EXPECT_NE(frontend.messages().front().find(c.said), std::string::npos)
        << frontend.messages().front();
    for (int k = 0; k < 3; ++k) frontend.run();
    const testing::CoreFrame& frame = frontend.last_frame();
    ASSERT_EQ(frame.width, 720u);
    ASSERT_EQ(frame.height, 400u);
    // Light grey text on black: the heading's first row of glyphs is not empty.
    int lit = 0;
    for (unsigned x = 0; x < 720; ++x)
      for (unsigned y = 0; y < 16; ++y) lit += frame.pixels[y * 720 + x] != 0;
    EXPECT_GT(lit, 100);
    // Silence, a refresh's worth a run.
    EXPECT_GT(frontend.samples().size(), 3u * 2 * 680);
    for (const std::int16_t s : frontend.samples()) ASSERT_EQ(s, 0);
  }
}

TEST(LibretroCore, TellsTheFrontendItsRateGeometryAndThatItKeepsNoSaveStates) {
  testing::TestFrontend frontend;
  ASSERT_TRUE(frontend.ok());
  EXPECT_TRUE(frontend.keyboard_callback_set());
  const retro_system_info info = frontend.system_info();
  EXPECT_STREQ(info.library_name, "Mode13");
  EXPECT_TRUE(info.need_fullpath);
  const std::string extensions = info.valid_extensions;
  for (const char* e : {"show", "toml", "html", "exe"})
    EXPECT_NE(("|" + extensions + "|").find(std::string("|") + e + "|"), std::string::npos) << e;
  ASSERT_TRUE(frontend.load(kTour + "/show.toml"));
  const retro_system_av_info av = frontend.av_info();
  EXPECT_EQ(av.timing.fps, 125875.0 / 1796.0);
  EXPECT_EQ(av.timing.sample_rate, 48000.0);
  EXPECT_EQ(av.geometry.base_width, 720u);
  EXPECT_EQ(av.geometry.base_height, 400u);
  EXPECT_EQ(av.geometry.max_width, 720u);
  EXPECT_EQ(av.geometry.max_height, 400u);
  EXPECT_FLOAT_EQ(av.geometry.aspect_ratio, 4.0f / 3.0f);
  EXPECT_EQ(frontend.serialize_size(), 0u);

  // The .info file beside the core says the same to the frontend's menus.
  const std::string info_file = testing::read_file(
      std::filesystem::path(testing::kLibretroCore).replace_extension(".info").string());
  EXPECT_NE(info_file.find("savestate = \"false\""), std::string::npos);
  EXPECT_NE(info_file.find("supported_extensions = \"" + extensions + "\""), std::string::npos);
}

TEST(LibretroCore, ExportsTheEntryPointsAloneAndCarriesItsCppRuntime) {
  const auto symbols =
      testing::run_tool({"nm", "--dynamic", "--defined-only", testing::kLibretroCore});
  ASSERT_EQ(symbols.status, 0) << symbols.err;
  std::istringstream lines(symbols.out);
  int entry_points = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::string name = line.substr(line.rfind(' ') + 1);
    EXPECT_EQ(name.rfind("retro_", 0), 0u) << name << " is exported";
    ++entry_points;
  }
  EXPECT_EQ(entry_points, 25);

  const std::set<std::string> allowed = {"libc.so.6",      "libm.so.6",  "ld-linux-x86-64.so.2",
                                         "libpng16.so.16", "libz.so.1",  "libjpeg.so.62",
                                         "libgif.so.7",    "libdl.so.2", "libpthread.so.0"};
  const std::set<std::string> needed = testing::needed_libraries(testing::kLibretroCore);
  EXPECT_TRUE(needed.contains("libc.so.6"));
  for (const std::string& library : needed) EXPECT_TRUE(allowed.contains(library)) << library;
}

}  // namespace
}  // namespace mode13
