// The window host as a viewer meets it: under SDL's dummy drivers, and in a real X server (Xvfb)
// where the window's pixels can be read back and keys typed with xdotool.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string_view>
#include <thread>

#include "content/builtin/builtin_image.hpp"
#include "content/content_image.hpp"
#include "io/palette_levels.hpp"
#include "machine/pc/vga/render.hpp"
#include "support/process.hpp"
#include "support/screenshots.hpp"
#include "support/xvfb.hpp"

namespace mode13 {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::run_tool;
using testing::Screenshot;
using testing::Xvfb;

const std::string kMode13 = MODE13_BIN_DIR "/mode13";

TEST(WindowHost, PlaysToTheEndInRealTimeUnderTheDummyDrivers) {
  const auto start = std::chrono::steady_clock::now();
  const auto r = testing::run_process(
      kMode13, {"run", "builtin", "--key-at-second", "1", "--key-at-second", "2"},
      {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "\r");
  EXPECT_EQ(r.err, "");
  // The second key ends the final screen at 2 s of show time, paced by the wall clock.
  EXPECT_GE(elapsed, 2s);
  EXPECT_LT(elapsed, 8s);
}

// Without a sound device the show plays silently, and says so in one line of its own: none of
// ALSA's own lines (an empty ALSA configuration has no device on any machine).
TEST(WindowHost, WithoutASoundDeviceOneLineOfOurOwnSaysSo) {
  testing::TempDir dir;
  testing::write_file(dir / "alsa.conf", "");
  const auto r = testing::run_process(kMode13, {"run", "builtin", "--stop-after-seconds", "0.5"},
                                      {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=alsa",
                                       testing::join({"ALSA_CONFIG_PATH=", dir / "alsa.conf"})});
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(r.err,
            "mode13: no sound device; the show plays without sound\n"
            "mode13: the show was still running at 0.500 s of show time; stopped\n");
}

TEST(WindowHost, ASignalEndsTheRunAndSaysWhichInTheStatus) {
  ChildProcess child(kMode13, {"run", "builtin"},
                     {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(child.running()) << child.err();
  child.signal(SIGTERM);
  EXPECT_EQ(child.wait(5), 128 + SIGTERM);
}

// Checks that the picture lies in `shot` at left, top, width x height, pixel for pixel where its
// colours do not cycle, and that everything around it is black. With `centres`, only at the
// centres of the source pixels' blocks (a GPU's sampling may place their edges a pixel apart).
void expect_picture(const Screenshot& shot, int left, int top, int width, int height,
                    bool centres = false) {
  auto content = std::make_unique<ShowContent>();
  read_image(builtin_image(), *content);
  int compared = 0;
  for (int y = 5; y < shot.height; y += 37)
    for (int x = 3; x < shot.width; x += 41) {
      const bool inside = x >= left && x < left + width && y >= top && y < top + height;
      if (!inside) {
        EXPECT_EQ(shot.at(x, y), (std::array<std::uint8_t, 3>{})) << x << "," << y;
        continue;
      }
      const int sx = (x - left) * 320 / width, sy = (y - top) * 200 / height;
      const std::uint8_t index = content->picture.pixels[sy * 320 + sx];
      if (index >= 160 && index <= 175) continue;
      std::array<std::uint8_t, 3> want;
      for (int c = 0; c < 3; ++c)
        want[c] = io::level_6_to_8(content->picture.palette[index * 3 + c]);
      const int at_x = centres ? left + (2 * sx + 1) * width / 640 : x;
      const int at_y = centres ? top + (2 * sy + 1) * height / 400 : y;
      EXPECT_EQ(shot.at(at_x, at_y), want) << at_x << "," << at_y;
      ++compared;
    }
  EXPECT_GT(compared, 300);
}

// The show's window, once it is up and past the opening and entry effects. Only a mapped window
// counts: SDL may make and drop a window of the same name while it starts. Empty when none came.
std::string settled_window(const Xvfb& x) {
  const auto find_window = [&] {
    const auto r = run_tool({"xdotool", "search", "--onlyvisible", "--name", "^Mode13$"}, x.env());
    return r.out.substr(0, r.out.find('\n'));
  };
  std::string window;
  for (int i = 0; i < 100 && window.empty(); ++i) {
    std::this_thread::sleep_for(50ms);
    window = find_window();
  }
  if (window.empty()) return window;
  std::this_thread::sleep_for(3s);
  return find_window();
}

TEST(WindowHost, InAnXServerThePictureKeeps43AndOnlyAKeyOfTheShowEndsIt) {
  Xvfb x;
  ASSERT_TRUE(x.ready()) << "Xvfb did not start";
  testing::TempDir cwd;  // where F12 and F9 keep what they save
  ChildProcess show(kMode13, {"run", "builtin"}, x.env(), cwd.path());
  const std::string window = settled_window(x);
  ASSERT_FALSE(window.empty()) << show.err();

  const Screenshot full = testing::screenshot(x, window);
  ASSERT_EQ(full.width, 1280);
  ASSERT_EQ(full.height, 960);
  expect_picture(full, 0, 0, 1280, 960);

  // A wide window: the picture is as tall as the window and centred between black bars.
  run_tool({"xdotool", "windowsize", window, "1400", "700"}, x.env());
  std::this_thread::sleep_for(500ms);
  const Screenshot wide = testing::screenshot(x, window);
  ASSERT_EQ(wide.width, 1400);
  ASSERT_EQ(wide.height, 700);
  expect_picture(wide, (1400 - 933) / 2, 0, 933, 700);

  // Alt+Enter is the window's own key: the show goes on.
  // With no window manager, the test hands the window the keyboard before each key (away and
  // back, so that the window is told it has it).
  const std::string root = run_tool({"xdotool", "search", "--maxdepth", "0", ""}, x.env()).out;
  const auto type = [&](const char* key) {
    run_tool({"xdotool", "windowfocus", root.substr(0, root.find('\n'))}, x.env());
    run_tool({"xdotool", "windowfocus", window}, x.env());
    run_tool({"xdotool", "key", key}, x.env());
  };
  // F12 keeps the picture on screen, F9 starts and stops a GIF clip; the show goes on.
  type("F12");
  type("F9");
  std::this_thread::sleep_for(600ms);
  type("F9");
  std::vector<std::string> saved;
  for (int i = 0; i < 100 && saved.size() < 2; ++i) {
    std::this_thread::sleep_for(20ms);
    saved = testing::list_dir(cwd.path());
  }
  ASSERT_EQ(saved.size(), 2u) << show.err();
  // Named by the date and time, which may differ by a second between the two.
  const auto ends_with = [](const std::string& name, const char* ext) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ext) == 0;
  };
  if (ends_with(saved[0], ".png")) std::swap(saved[0], saved[1]);
  ASSERT_TRUE(ends_with(saved[0], ".gif") && ends_with(saved[1], ".png")) << saved[0] << saved[1];
  EXPECT_EQ(saved[0].rfind("mode13-", 0), 0u);
  EXPECT_EQ(saved[1].rfind("mode13-", 0), 0u);
  const std::string png = testing::read_file(cwd / saved[1]);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_NE(png.find("pHYs"), std::string::npos);
  EXPECT_EQ(testing::read_file(cwd / saved[0]).substr(0, 6), "GIF89a");
  EXPECT_NE(show.err().find("mode13: saved " + saved[1]), std::string::npos) << show.err();

  type("alt+Return");
  type("alt+Return");
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(show.running());
  EXPECT_EQ(show.out(), "");

  // Space ends the show; its final screen stays until another key.
  type("space");
  for (int i = 0; i < 100 && show.out().empty(); ++i) std::this_thread::sleep_for(20ms);
  EXPECT_EQ(show.out(), "\r");
  EXPECT_TRUE(show.running());
  type("a");
  EXPECT_EQ(show.wait(5), 0) << show.err();
}

// A built intro is the player for other machines: SDL2 loaded when the window opens, the C++
// runtime linked in. Its window shows the picture drawn every way: in memory shared with the X
// server, in SDL's window surface, on the GPU (whose GL driver brings a C++ runtime of its own
// into the process).
TEST(WindowHost, ABuiltIntroShowsThePictureDrawnEveryWay) {
  testing::TempDir dir;
  const std::string intro = dir / "friend-intro";
  const auto built = testing::run_process(kMode13, {"build", "builtin", "-o", intro});
  ASSERT_EQ(built.status, 0) << built.err;
  const struct {
    const char* way;
    const char* drawn_with;
  } ways[] = {{"software", "the X server's shared memory"},
              {"surface", "the window's surface"},
              {"gpu", "the GPU"}};
  for (const auto& [way, drawn_with] : ways) {
    Xvfb x;
    ASSERT_TRUE(x.ready()) << "Xvfb did not start";
    testing::EnvChanges env = x.env();
    env.push_back(testing::join({"MODE13_PRESENTATION=", way}));
    ChildProcess show(intro, {}, env);
    const std::string window = settled_window(x);
    ASSERT_FALSE(window.empty()) << way << ": " << show.err();
    const bool as_asked =
        show.err().find(testing::join({"drawing with ", drawn_with})) != std::string::npos;
    if (std::string_view(way) == "gpu" && !as_asked) {
      std::cout << "no OpenGL renderer here: " << show.err();
      continue;
    }
    EXPECT_TRUE(as_asked) << way << ": " << show.err();
    expect_picture(testing::screenshot(x, window), 0, 0, 1280, 960, true);
    show.signal(SIGTERM);
    EXPECT_EQ(show.wait(5), 128 + SIGTERM) << way;
    EXPECT_EQ(show.err().find("error"), std::string::npos) << way << ": " << show.err();
  }
}

// Drawn on the GPU (here a GL driver that draws in software, which the window uses only when
// told to), the picture is the same, at its place in a window of any shape.
TEST(WindowHost, OnTheGpuThePictureIsTheSame) {
  Xvfb x;
  ASSERT_TRUE(x.ready()) << "Xvfb did not start";
  testing::EnvChanges env = x.env();
  env.push_back("MODE13_PRESENTATION=gpu");
  ChildProcess show(kMode13, {"run", "builtin", "--stop-after-seconds", "30"}, env);
  const std::string window = settled_window(x);
  ASSERT_FALSE(window.empty()) << show.err();
  if (show.err().find("drawing with the GPU") == std::string::npos)
    GTEST_SKIP() << "no OpenGL renderer here: " << show.err();
  expect_picture(testing::screenshot(x, window), 0, 0, 1280, 960, true);
  run_tool({"xdotool", "windowsize", window, "1400", "700"}, x.env());
  std::this_thread::sleep_for(500ms);
  const Screenshot wide = testing::screenshot(x, window);
  ASSERT_EQ(wide.width, 1400);
  expect_picture(wide, (1400 - 933) / 2, 0, 933, 700, true);
  show.signal(SIGTERM);
  EXPECT_EQ(show.wait(5), 128 + SIGTERM);
}

}  // namespace
}  // namespace mode13
