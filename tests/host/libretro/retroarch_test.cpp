// The core in Debian's RetroArch on a virtual X display: the tour plays for a fixed number of
// frames and RetroArch's screenshot of the last one is the native run's refresh, pixel for pixel:
// the tour's picture with the title's text in its band. RetroArch runs with a configuration of
// the test's own in a temporary folder (OpenGL on Xvfb's Mesa, no sound device, no menu or
// notifications, every folder in the temporary one), under a D-Bus session of its own, which it
// asks for at start.

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/pictures/frame_files.hpp"
#include "support/process.hpp"
#include "support/run_outputs.hpp"
#include "support/xvfb.hpp"
#include "test_frontend.hpp"

namespace mode13 {
namespace {

using testing::TempDir;

const std::string kTour = MODE13_SOURCE_DIR "/examples/tour";

// The frames RetroArch runs: the last shows the tour's picture with text in the band.
constexpr std::uint64_t kFrames = 400;

// RetroArch's screenshot as XRGB8888; empty when it is no RGB PNG.
testing::CoreFrame read_screenshot(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  testing::CoreFrame frame;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return frame;
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return frame;
  frame.width = image.width;
  frame.height = image.height;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    frame.pixels.push_back(std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 |
                           rgb[i + 2]);
  return frame;
}

std::string retroarch_config(const TempDir& dir) {
  const std::string core_dir = std::filesystem::path(testing::kLibretroCore).parent_path();
  std::string config;
  const std::pair<const char*, std::string> settings[] = {
      {"video_driver", "gl"},
      {"video_vsync", "false"},
      {"video_fullscreen", "false"},
      {"video_font_enable", "false"},     // no messages drawn over the picture
      {"video_gpu_screenshot", "false"},  // the screenshot is the core's own frame
      {"audio_driver", "null"},
      {"audio_sync", "false"},  // frames as fast as they come
      {"menu_driver", "null"},
      {"pause_nonactive", "false"},
      {"config_save_on_exit", "false"},
      {"gamemode_enable", "false"},
      {"suspend_screensaver_enable", "false"},
      {"libretro_info_path", core_dir},
      {"system_directory", dir.path()},
      {"savefile_directory", dir.path()},
      {"savestate_directory", dir.path()},
      {"screenshot_directory", dir.path()},
      {"content_history_path", dir / "history.lpl"},
      {"history_list_enable", "false"},
  };
  for (const auto& [name, value] : settings)
    config += testing::join({name, " = \"", value, "\"\n"});
  return config;
}

TEST(LibretroRetroArch, PlaysTheTourAndItsScreenshotIsTheNativeRefresh) {
#ifdef MODE13_SANITIZE
  GTEST_SKIP() << "the sanitizer build's core needs its runtime loaded first, which RetroArch "
                  "does not do; the release build runs this test";
#endif
  if (testing::run_tool({"sh", "-c", "command -v retroarch && command -v dbus-run-session"})
          .status != 0)
    GTEST_SKIP() << "retroarch or dbus-run-session is not installed (scripts/install-deps)";
  TempDir dir;
  const auto native =
      testing::mode13_run({kTour, "--headless", "--dump-frames", std::to_string(kFrames),
                           "--dump-dir", dir.path(), "--stop-after-seconds", "10"});
  ASSERT_EQ(native.status, 3) << native.err;
  const testing::Dump dump{testing::read_file(host::frame_file_name(dir.path(), kFrames, "bin"))};
  const testing::CoreFrame want = testing::expected_frame(dump.vga(), kFrames);

  testing::write_file(dir / "retroarch.cfg", retroarch_config(dir));
  testing::Xvfb x("1024x768x24");
  ASSERT_TRUE(x.ready()) << "Xvfb did not start";
  testing::EnvChanges env = x.env();
  env.insert(env.end(), {"HOME=" + dir.path(), "XDG_CONFIG_HOME=" + dir.path(), "XDG_RUNTIME_DIR",
                         "DBUS_SESSION_BUS_ADDRESS"});
  const std::string shot = dir / "shot.png";
  const auto run = testing::run_tool(
      {"dbus-run-session", "--", "retroarch", "--config", dir / "retroarch.cfg", "--verbose",
       "--libretro", testing::kLibretroCore, kTour + "/show.toml", "--max-frames",
       std::to_string(kFrames), "--max-frames-ss", "--max-frames-ss-path", shot},
      env);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("SET_GEOMETRY: 320x200"), std::string::npos) << run.err;

  const testing::CoreFrame got = read_screenshot(shot);
  ASSERT_EQ(got.width, 320u) << run.err;
  ASSERT_EQ(got.height, 200u);
  EXPECT_TRUE(got.pixels == want.pixels) << "the screenshot is not refresh " << kFrames;
}

}  // namespace
}  // namespace mode13
