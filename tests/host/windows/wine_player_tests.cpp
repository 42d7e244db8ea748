// The Windows player as a viewer meets it, under Debian's Wine (wine64) on a real X server (Xvfb)
// whose screen the tests read back and whose keys xdotool types; and its frames, which are the
// software PC's byte for byte. Every test shares the Wine prefix that the fixture made
// (CMakeLists.txt beside this file).

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/content_image.hpp"
#include "io/palette_levels.hpp"
#include "machine/pc/vga/render.hpp"
#include "support/process.hpp"
#include "support/run_outputs.hpp"
#include "support/screenshots.hpp"
#include "support/xvfb.hpp"
#include "tools/common/player_copy.hpp"
#include "tools/common/show_source.hpp"

namespace mode13 {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::join;
using testing::read_file;
using testing::run_tool;
using testing::Screenshot;
using testing::TempDir;
using testing::Xvfb;

const std::string kTour = MODE13_SOURCE_DIR "/examples/tour";
const std::string kPrefix = MODE13_WINE_PREFIX;

// Wine on the X server `x`, in the shared prefix, saying nothing of its own. `sound`: an ALSA
// device that takes every sample (ALSA's null device), else none at all (Wine's sound drivers
// left out).
testing::EnvChanges wine_env(const Xvfb& x, const TempDir& dir, bool sound) {
  testing::EnvChanges env = x.env();
  env.push_back("WINEPREFIX=" + kPrefix);
  env.push_back("WINEDEBUG=-all");
  if (sound) {
    testing::write_file(dir / "alsa.conf", "pcm.!default { type null }\n");
    env.push_back("ALSA_CONFIG_PATH=" + dir / "alsa.conf");
    env.push_back("WINEDLLOVERRIDES=mscoree,mshtml=");
  } else {
    env.push_back("WINEDLLOVERRIDES=mscoree,mshtml=;winealsa.drv,winepulse.drv,wineoss.drv=d");
  }
  return env;
}

// Wine for one test: its server, with the desktop that draws on the test's X server, ends with
// the test, so that the next test's starts on its own X server.
class WineServerEnds {
 public:
  ~WineServerEnds() {
    testing::run_process(MODE13_WINESERVER, {"-k"}, {"WINEPREFIX=" + kPrefix});
    testing::run_process(MODE13_WINESERVER, {"-w"}, {"WINEPREFIX=" + kPrefix});
  }
};

// The reason the fixture found that Wine cannot run here, or "".
std::string wine_unusable() {
  return read_file(kPrefix + ".unusable");
}

// The tour's content, as the tests build it into the players.
std::unique_ptr<ShowContent> tour() {
  auto content = std::make_unique<ShowContent>();
  tools::load_show_source(kTour, *content);
  return content;
}

// The show's window, once Wine has mapped it; empty when none came.
std::string show_window(const Xvfb& x) {
  for (int i = 0; i < 300; ++i) {
    const auto r = run_tool({"xdotool", "search", "--onlyvisible", "--name", "^Mode13$"}, x.env());
    if (!r.out.empty()) return r.out.substr(0, r.out.find('\n'));
    std::this_thread::sleep_for(50ms);
  }
  return {};
}

// Where the picture lies in a screenshot.
struct Place {
  int left, top, width, height;
  // Where source pixel (sx, sy) of a w x h picture lies: the centre of its block.
  std::array<int, 2> at(int sx, int sy, int w, int h) const {
    return {left + (2 * sx + 1) * width / (2 * w), top + (2 * sy + 1) * height / (2 * h)};
  }
  bool holds(int x, int y) const {
    return x >= left && x < left + width && y >= top && y < top + height;
  }
};

// On a 1920x1080 screen in fullscreen: 4:3, as tall as the screen, centred.
constexpr Place kFullscreen{240, 0, 1440, 1080};

// What a screenshot shows that it should not: one line for each sample that differs (the first
// few), and the count.
struct Differences {
  int count = 0;
  std::string first;
  void add(const std::string& what) {
    if (++count <= 8) first += what + "\n";
  }
};

// Everything around the picture's place is black.
void check_black_around(const Screenshot& shot, const Place& place, Differences& d) {
  for (int y = 7; y < shot.height; y += 53)
    for (int x = 5; x < shot.width; x += 47) {
      if (place.holds(x, y)) continue;
      if (shot.at(x, y) != std::array<std::uint8_t, 3>{})
        d.add(join({"not black at ", std::to_string(x), ",", std::to_string(y)}));
    }
}

// Whether the show starts with picture colour `index` cycling.
bool cycles(const ShowContent& content, std::uint8_t index) {
  const CycleTable& slots = content.cycle_slots;
  for (int i = 0; i < kCycleSlotCount; ++i)
    if (slots.mode[i] != 2 && index >= slots.first[i] && index <= slots.last[i]) return true;
  return false;
}

// The show's picture at `place` in a `width` x `height` screenshot: every sampled pixel whose
// colour does not cycle is the picture's; with `text_in_band`, but for the band's rows, where the
// text covers many instead.
Differences picture(const Screenshot& shot, int width, int height, const Place& place,
                    const ShowContent& content, bool text_in_band) {
  Differences d;
  if (shot.width != width || shot.height != height) {
    d.add(join({"a screenshot of ", std::to_string(shot.width), "x", std::to_string(shot.height)}));
    return d;
  }
  check_black_around(shot, place, d);
  const int band_top = content.band.band_y, band_bottom = band_top + 34;
  int compared = 0, in_band = 0, covered = 0;
  for (int sy = 1; sy < 200; sy += 3)
    for (int sx = 2; sx < 320; sx += 5) {
      const std::uint8_t index = content.picture.pixels[sy * 320 + sx];
      std::array<std::uint8_t, 3> want;
      for (int c = 0; c < 3; ++c)
        want[c] = io::level_6_to_8(content.picture.palette[index * 3 + c]);
      const auto [x, y] = place.at(sx, sy, 320, 200);
      if (text_in_band && sy >= band_top && sy < band_bottom) {
        ++in_band;
        covered += shot.at(x, y) != want;
        continue;
      }
      if (cycles(content, index)) continue;
      ++compared;
      if (shot.at(x, y) != want)
        d.add(join(
            {"not the picture at source pixel ", std::to_string(sx), ",", std::to_string(sy)}));
    }
  if (compared < 2000) d.add("too few pixels compared");
  if (text_in_band && covered <= in_band / 5)
    d.add(join({"only ", std::to_string(covered), " of ", std::to_string(in_band),
                " band pixels show text"}));
  return d;
}

// The final text screen of a headless run, as the monitor shows it, the same in fullscreen
// sample by sample but for the cursor's cell, which blinks.
Differences final_screen(const Screenshot& shot, const pc::VgaState& screen) {
  Differences d;
  if (shot.width != 1920 || shot.height != 1080) {
    d.add("no 1920x1080 screenshot");
    return d;
  }
  pc::RgbImage want;
  pc::render_rgb(screen, 0, want);
  check_black_around(shot, kFullscreen, d);
  int lit = 0;
  for (int sy = 0; sy < 400; sy += 1)
    for (int sx = 0; sx < 720; sx += (sy < 16 ? 1 : 13)) {  // the message's row dot by dot
      if (sy / 16 == screen.cursor_row && sx / 9 == screen.cursor_column) continue;
      const std::uint8_t* p = &want.rgb[3 * (sy * 720 + sx)];
      const std::array<std::uint8_t, 3> rgb{p[0], p[1], p[2]};
      const auto [x, y] = kFullscreen.at(sx, sy, 720, 400);
      if (shot.at(x, y) != rgb)
        d.add(join({"not the text screen at dot ", std::to_string(sx), ",", std::to_string(sy)}));
      lit += rgb != std::array<std::uint8_t, 3>{};
    }
  if (lit < 500) d.add("the reference shows no message");  // the closing message's glyphs
  return d;
}

// Screenshots of `window` ("root": the whole screen) until one shows nothing that `check` finds
// wrong, for at most `seconds`: a machine under load may take a while to get there. The last
// one's differences.
template <typename Check>
Differences settled(const Xvfb& x, const std::string& window, double seconds, Check check) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  Differences d = check(testing::screenshot(x, window));
  while (d.count > 0 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(200ms);
    d = check(testing::screenshot(x, window));
  }
  return d;
}

TEST(WindowsPlayer, PlaysTheTourInAWindowAndAKeyEndsItOnTheClosingMessage) {
  if (const std::string why = wine_unusable(); !why.empty()) GTEST_SKIP() << why;
  TempDir dir;
  const std::string exe = dir / "TOUR.exe";
  const auto built = testing::mode13({"build", kTour, "-o", exe, "--target", "windows"});
  ASSERT_EQ(built.status, 0) << built.err;
  // The final screen as the software PC shows it, long after the show's exit.
  const std::string dumps = dir / "dumps";
  const auto headless = testing::mode13_run(
      {kTour, "--headless", "--key-at-second", "4", "--dump-frames", "2000", "--dump-dir", dumps});
  ASSERT_EQ(headless.status, 0) << headless.err;
  const testing::Dump final_dump{read_file(dumps + "/frame-002000.bin")};
  ASSERT_EQ(final_dump.mode(), 0x03);
  const pc::VgaState final_vga = final_dump.vga();
  const std::unique_ptr<ShowContent> content = tour();

  Xvfb x("1920x1080x24");
  ASSERT_TRUE(x.ready()) << "Xvfb did not start";
  const WineServerEnds wine;
  ChildProcess show(MODE13_WINE, {exe}, wine_env(x, dir, true), dir.path());
  const std::string window = show_window(x);
  ASSERT_FALSE(window.empty()) << show.err();
  // With no window manager, the test hands the window the keyboard before each key.
  const auto type = [&](const char* key) {
    run_tool({"xdotool", "windowfocus", window}, x.env());
    run_tool({"xdotool", "key", key}, x.env());
  };
  // F11 makes the window fullscreen; past the opening and the entry, the title is in the band.
  std::this_thread::sleep_for(2s);
  type("F11");
  const Differences playing = settled(x, "root", 20, [&](const Screenshot& shot) {
    return picture(shot, 1920, 1080, kFullscreen, *content, true);
  });
  EXPECT_EQ(playing.count, 0) << playing.first;
  EXPECT_TRUE(show.running()) << show.err();
  EXPECT_EQ(show.out(), "");

  // Space ends the show; its final screen, the closing message on the DOS screen, stays until
  // another key.
  type("space");
  for (int i = 0; i < 500 && show.out().empty(); ++i) std::this_thread::sleep_for(20ms);
  EXPECT_EQ(show.out(), "\r");
  const Differences ended =
      settled(x, "root", 10, [&](const Screenshot& shot) { return final_screen(shot, final_vga); });
  EXPECT_EQ(ended.count, 0) << ended.first;
  EXPECT_TRUE(show.running());
  type("a");
  EXPECT_EQ(show.wait(10), 0) << show.err();
  EXPECT_EQ(show.err(), "");  // a sound device took the sound: nothing to say
}

// The player itself, with the built-in show: its window shows the picture at 4:3 as large as
// fits, centred on black, in any shape and in fullscreen (Alt+Enter, and back); closing it
// (Alt+F4) ends the run at once, status 0.
TEST(WindowsPlayer, ItsWindowKeeps43InAnyShapeAndFullscreenAndClosingItEndsAtOnce) {
  if (const std::string why = wine_unusable(); !why.empty()) GTEST_SKIP() << why;
  TempDir dir;
  auto content = std::make_unique<ShowContent>();
  tools::load_show_source("builtin", *content);
  Xvfb x;
  ASSERT_TRUE(x.ready()) << "Xvfb did not start";
  const WineServerEnds wine;
  ChildProcess show(MODE13_WINE, {MODE13_BIN_DIR "/intro-windows.exe"}, wine_env(x, dir, false),
                    dir.path());
  const std::string window = show_window(x);
  ASSERT_FALSE(window.empty()) << show.err();
  Differences d = settled(x, window, 20, [&](const Screenshot& shot) {
    return picture(shot, 1280, 960, {0, 0, 1280, 960}, *content, false);
  });
  EXPECT_EQ(d.count, 0) << d.first;
  // A wide window: the picture is as tall as the window and centred between black bars.
  run_tool({"xdotool", "windowsize", window, "1400", "700"}, x.env());
  d = settled(x, window, 10, [&](const Screenshot& shot) {
    return picture(shot, 1400, 700, {(1400 - 933) / 2, 0, 933, 700}, *content, false);
  });
  EXPECT_EQ(d.count, 0) << d.first;
  // Alt+Enter makes it fullscreen on the 1600x1200 screen, and back to the window it was.
  const auto type = [&](const char* key) {
    run_tool({"xdotool", "windowfocus", window}, x.env());
    run_tool({"xdotool", "key", key}, x.env());
  };
  type("alt+Return");
  d = settled(x, window, 10, [&](const Screenshot& shot) {
    return picture(shot, 1600, 1200, {0, 0, 1600, 1200}, *content, false);
  });
  EXPECT_EQ(d.count, 0) << d.first;
  type("alt+Return");
  d = settled(x, window, 10, [&](const Screenshot& shot) {
    return picture(shot, 1400, 700, {(1400 - 933) / 2, 0, 933, 700}, *content, false);
  });
  EXPECT_EQ(d.count, 0) << d.first;
  type("alt+F4");
  EXPECT_EQ(show.wait(5), 0) << show.err();
  EXPECT_EQ(show.out(), "");  // ended before the show did
  EXPECT_EQ(show.err(), "intro-windows: no sound device; the show plays without sound\r\n");
}

// A Windows program whose show was changed after it was built does not play: one line, status 2.
TEST(WindowsPlayer, RefusesADamagedShowInOneLine) {
  if (const std::string why = wine_unusable(); !why.empty()) GTEST_SKIP() << why;
  TempDir dir;
  const std::string exe = dir / "TOUR.exe";
  const auto built = testing::mode13({"build", kTour, "-o", exe, "--target", "windows"});
  ASSERT_EQ(built.status, 0) << built.err;
  std::string bytes = read_file(exe);
  const auto at =
      find_embedded_image({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  ASSERT_TRUE(at);
  bytes[*at + kImageHeaderSize + 1000] ^= 1;
  testing::write_file(exe, bytes);
  Xvfb x;
  ASSERT_TRUE(x.ready()) << "Xvfb did not start";
  const WineServerEnds wine;
  ChildProcess run(MODE13_WINE, {exe}, wine_env(x, dir, false), dir.path());
  EXPECT_EQ(run.wait(30), 2) << run.err();
  EXPECT_EQ(run.err(),
            "TOUR: the show in this program is damaged (its check value does not match); build it "
            "again\r\n");
  EXPECT_EQ(run.out(), "");
}

// The listed refreshes of the player's test variant, which plays the show in its window 8 times as
// fast as the wall clock: the opening, the entry, the band, a key at refresh 600, the closing and
// the final screen.
TEST(WindowsPlayer, ItsFramesAreTheSoftwarePcsAndWithoutASoundDeviceItPlaysSilently) {
  if (const std::string why = wine_unusable(); !why.empty()) GTEST_SKIP() << why;
  const std::string frames = "1,30,64,100,250,400,599,610,640,700,900,908";
  const std::vector<int> listed = {1, 30, 64, 100, 250, 400, 599, 610, 640, 700, 900, 908};
  TempDir dir;
  const std::string exe = dir / "tour-test.exe";
  testing::write_file(exe, [&] {
    const auto program =
        tools::player_with_image(MODE13_BIN_DIR "/intro-windows-test.exe", write_image(*tour()));
    return std::string(program.begin(), program.end());
  }());
  std::filesystem::create_directory(dir / "windows");
  const auto native = testing::mode13_run({kTour, "--headless", "--key-at-frame", "600",
                                           "--dump-frames", frames, "--dump-dir", dir / "native"});
  ASSERT_EQ(native.status, 0) << native.err;

  Xvfb x;
  ASSERT_TRUE(x.ready()) << "Xvfb did not start";
  const WineServerEnds wine;
  ChildProcess run(MODE13_WINE,
                   {exe, "--dump-dir", "Z:" + dir / "windows", "--dump-frames", frames,
                    "--key-at-frame", "600", "--speed", "8"},
                   wine_env(x, dir, false), dir.path());
  ASSERT_EQ(run.wait(60), 0) << run.err();
  EXPECT_EQ(run.err(), "tour-test: no sound device; the show plays without sound\r\n");
  std::vector<int> modes;
  for (const int f : listed) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.bin", f);
    const std::string got = read_file(dir / "windows" + name);
    const std::string want = read_file(dir / "native" + name);
    ASSERT_FALSE(want.empty()) << name;
    EXPECT_TRUE(got == want) << "refresh " << f << ": " << got.size() << " bytes, not the "
                             << want.size() << " of the software PC's";
    modes.push_back(static_cast<unsigned char>(want[0]));
  }
  EXPECT_NE(std::find(modes.begin(), modes.end(), 0x13), modes.end());
  EXPECT_NE(std::find(modes.begin(), modes.end(), 0x03), modes.end());
}

}  // namespace
}  // namespace mode13
