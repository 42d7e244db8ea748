// The MP4's frames as ffmpeg makes them from what Mode13 pipes: decoded to raw RGB instead of
// encoded, each must be the monitor's picture scaled to 1600x1200 with pixel (x, y) showing
// source pixel (x * width / 1600, (y / 3) * height / 400), as the video has always shown it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/headless/ffmpeg_pipe.hpp"
#include "host/headless/piped_video.hpp"
#include "host/headless/recording.hpp"
#include "machine/pc/vga/render.hpp"
#include "machine/pc/vga/vga_state.hpp"
#include "support/process.hpp"

namespace mode13::host {
namespace {

// Made-up screens and blanked copies of them take two ways to raw RGB, and the results must agree
// byte for byte. On one way PipedVideo turns each screen into bytes, which are gathered in a file
// that ffmpeg reads with the format, size and filter PipedVideo gives. On the other,
// expected_frame() renders the same screen and scales it here. Both ways must get the same screens
// and frame numbers in the same order, since frames are matched by offset alone.
pc::VgaState graphics_screen() {
  pc::VgaState vga;
  pc::set_mode_13h(vga);
  // Neighbours in a row differ by 3 to 11 and in a column by 9 to 17 (modulo 256), so a sample
  // taken one pixel off hits another index.
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      vga.frame_buffer[static_cast<std::size_t>(y) * kScreenWidth + x] =
          static_cast<std::uint8_t>(x * 7 + y * 13 + (x * y) % 5);
  // A VGA colour component has six bits, hence 0 to 63.
  for (std::size_t i = 0; i < vga.dac.size(); ++i) vga.dac[i] = static_cast<std::uint8_t>(i % 64);
  return vga;
}

pc::VgaState text_screen() {
  pc::VgaState vga;
  pc::set_mode_3(vga);
  for (std::size_t cell = 0; cell < vga.text_cells.size() / 2; ++cell) {
    vga.text_cells[cell * 2] = static_cast<std::uint8_t>(cell * 11);  // line drawing ones too
    // The remainder keeps attribute bit 7, by default the blink bit in VGA text modes, clear.
    vga.text_cells[cell * 2 + 1] = static_cast<std::uint8_t>(cell % 128);
  }
  vga.cursor_row = 3;
  vga.cursor_column = 7;
  return vga;
}

// The video's frame as it must be.
std::string expected_frame(const pc::VgaState& vga, std::uint64_t frame) {
  pc::RgbImage image;
  pc::render_rgb(vga, frame, image);
  std::string out;
  for (int y = 0; y < kVideoHeight; ++y)
    for (int x = 0; x < kVideoWidth; ++x) {
      // Integer division picks the source pixel: with a 320x200 image, x = 1599 gives column 319,
      // y = 5 gives row 0 and y = 6 row 1.
      const int sx = x * image.width / kVideoWidth, sy = (y / 3) * image.height / 400;
      out.append(reinterpret_cast<const char*>(
                     &image.rgb[(static_cast<std::size_t>(sy) * image.width + sx) * 3]),
                 3);
    }
  return out;
}

TEST(PipedVideo, FfmpegScalesThePipedFramesToTheVideoExactly) {
  if (!FfmpegPipe::available()) GTEST_SKIP() << "no ffmpeg";
  pc::VgaState blanked = graphics_screen();
  // Only the bit changes; the pixels stay, so a picture that ignored it would show them.
  blanked.sequencer.clocking_mode |= kScreenOffBit;
  pc::VgaState blanked_text = text_screen();
  blanked_text.sequencer.clocking_mode |= kScreenOffBit;
  struct Case {
    const char* name;
    bool has_text;
    std::vector<pc::VgaState> screens;
  };
  const Case cases[] = {
      {"graphics only", false, {graphics_screen(), blanked, blanked_text}},
      {"graphics and text", true, {graphics_screen(), text_screen(), blanked, blanked_text}},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    PipedVideo video(c.has_text);
    std::string piped, expected;
    std::uint64_t frame = 1;
    for (const pc::VgaState& screen : c.screens) {
      const auto bytes = video.frame(screen, frame);
      // Raw video has no frame headers: ffmpeg cuts the file by format and size, so one frame of a
      // wrong length would shift those after it.
      ASSERT_EQ(bytes.size(), static_cast<std::size_t>(video.width()) * video.height() + 1024);
      piped.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      expected += expected_frame(screen, frame);
      frame += 9;  // the text cursor on in some, off in others
    }
    testing::write_file(dir / "piped.raw", piped);
    const std::string size =
        testing::join({std::to_string(video.width()), "x", std::to_string(video.height())});
    const auto r = testing::run_tool({"ffmpeg",
                                      "-nostdin",
                                      "-hide_banner",
                                      "-loglevel",
                                      "error",
                                      "-f",
                                      "rawvideo",
                                      "-pixel_format",
                                      PipedVideo::pixel_format(),
                                      "-video_size",
                                      size,
                                      "-i",
                                      dir / "piped.raw",
                                      "-vf",
                                      video.filter(),
                                      "-f",
                                      "rawvideo",
                                      "-pix_fmt",
                                      "rgb24",
                                      dir / "video.rgb"});
    ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
    const std::string made = testing::read_file(dir / "video.rgb");
    // Checked first because compare() below throws when its offset lies past the end.
    ASSERT_EQ(made.size(), expected.size()) << c.name;
    // 1600 * 1200 * 3 = 5760000 bytes; comparing to a bool keeps them out of a failure's message.
    const std::size_t frame_bytes = static_cast<std::size_t>(kVideoWidth) * kVideoHeight * 3;
    for (std::size_t f = 0; f < c.screens.size(); ++f)
      EXPECT_TRUE(
          made.compare(f * frame_bytes, frame_bytes, expected, f * frame_bytes, frame_bytes) == 0)
          << c.name << ", frame " << f;
  }
}

}  // namespace
}  // namespace mode13::host
