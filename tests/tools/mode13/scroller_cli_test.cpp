// A show with visible text, played by `mode13 run --headless`: the frame dumps show the text
// scrolling through the band as the viewer sees it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "content/content_image.hpp"
#include "machine/pc/bios_fonts.hpp"
#include "support/process.hpp"
#include "support/show_fixture.hpp"

namespace mode13 {
namespace {

constexpr std::string_view kText = "Mode13 scrolls on!";
constexpr int kBandY = 80;
constexpr int kDumpedFrames = 60;
constexpr std::size_t kDumpHeader = 2 + 768;  // mode, blanking, DAC

// The screen that frame n (0 for the first frame of the main loop) shows: the picture, with the
// text's 8x8 glyphs in band rows 13-20, the first character's left edge at column 316 - 4n, the
// characters 8 pixels apart, and nothing in column 319.
std::string expected_screen(const Picture& picture, int n, std::uint8_t colour) {
  std::string screen(picture.pixels.begin(), picture.pixels.end());
  for (int row = 13; row <= 20; ++row) {
    for (int x = 0; x < 319; ++x) {
      const int offset = x - (316 - 4 * n);
      if (offset < 0 || offset / 8 >= static_cast<int>(kText.size())) continue;
      const auto c = static_cast<std::uint8_t>(kText[offset / 8]);
      const std::uint8_t bits = pc::bios_font_8x8[c * 8 + (row - 13)];
      if (bits & (0x80 >> (offset % 8)))
        screen[(kBandY + row) * kScreenWidth + x] = static_cast<char>(colour);
    }
  }
  return screen;
}

TEST(ScrollerCli, VisibleTextScrollsThroughTheBandInTheFrameDumps) {
  auto show = testing::builtin_show();
  ShowContent& content = show->content;
  content.options = {.opening_effect = 0, .entry_effect = 0, .closing_effect = 0};
  testing::set_script(content, std::string(kText) + "[END]");
  // A text colour that the picture does not use, so every text pixel stands out.
  std::uint8_t colour = 255;
  while (std::count(content.picture.pixels.begin(), content.picture.pixels.end(), colour) > 0)
    --colour;
  ASSERT_NE(colour, 0);
  content.colour_map.fill(colour);

  testing::TempDir dir;
  const ContentImage image = write_image(content);
  testing::write_file(dir / "text.show", std::string(image.begin(), image.end()));
  const testing::ProcessResult r = testing::run_process(
      MODE13_BIN_DIR "/mode13",
      {"run", dir / "text.show", "--headless", "--key-at-frame", std::to_string(kDumpedFrames),
       "--dump-frames", "1-" + std::to_string(kDumpedFrames), "--dump-dir", dir / "frames"});
  ASSERT_EQ(r.status, 0) << r.err;

  const auto screen_of = [&](int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frames/frame-%06d.bin", frame);
    return testing::read_file(dir / name).substr(kDumpHeader);
  };
  const std::string picture(content.picture.pixels.begin(), content.picture.pixels.end());
  // The first frame in which the text colour appears is the main loop's first.
  int first = 1;
  while (first <= kDumpedFrames &&
         screen_of(first).find(static_cast<char>(colour)) == std::string::npos)
    ++first;
  ASSERT_LE(first + 12, kDumpedFrames) << "no text appeared";

  // Frame by frame, 4 pixels a frame, entering at column 316 and clipped at 319.
  for (int n = 0; n <= 12; ++n) {
    const std::string screen = screen_of(first + n);
    const std::string expected = expected_screen(content.picture, n, colour);
    ASSERT_EQ(screen.size(), expected.size());
    int differing = 0;
    for (std::size_t i = 0; i < screen.size(); ++i) differing += screen[i] != expected[i];
    EXPECT_EQ(differing, 0) << "frame " << first + n;
  }
  // The first frame's text lies in columns 316-318 of rows 93-100.
  const std::string screen = screen_of(first);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (screen[y * kScreenWidth + x] != picture[y * kScreenWidth + x]) {
        EXPECT_TRUE(x >= 316 && x <= 318 && y >= 93 && y <= 100) << x << "," << y;
      }
}

}  // namespace
}  // namespace mode13
