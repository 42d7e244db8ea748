// mode13 record as an author uses it: what each format holds, checked against the frames and
// sound that mode13 run gives for the same show and keys.

#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "host/pictures/frame_files.hpp"
#include "host/pictures/gif_recorder.hpp"
#include "io/palette_levels.hpp"
#include "machine/pc/timing.hpp"
#include "machine/pc/vga/render.hpp"
#include "support/gif_file.hpp"
#include "support/process.hpp"
#include "support/run_outputs.hpp"

namespace mode13 {
namespace {

using namespace std::chrono_literals;
using testing::ProcessResult;
using testing::TempDir;

const std::string kMode13 = MODE13_BIN_DIR "/mode13";

ProcessResult mode13_record(std::vector<std::string> args, const testing::EnvChanges& env = {}) {
  args.insert(args.begin(), "record");
  return testing::run_process(kMode13, args, env);
}

using testing::decode_gif;
using testing::Rgb;
using testing::ShownGif;

// What the GIF should show for a refresh: the frame on a canvas of `width` x `height`.
std::vector<Rgb> expected_canvas(const pc::VgaState& vga, std::uint64_t frame, int width,
                                 int height) {
  pc::IndexedImage image;
  pc::render_indexed(vga, frame, 8, image);
  const int factor = width / image.width;
  std::vector<Rgb> canvas(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint8_t i =
          image.pixels[static_cast<std::size_t>(y / factor) * image.width + x / factor];
      canvas[static_cast<std::size_t>(y) * width + x] = Rgb{image.palette[i * 3]} << 16 |
                                                        Rgb{image.palette[i * 3 + 1]} << 8 |
                                                        image.palette[i * 3 + 2];
    }
  return canvas;
}

TEST(Recording, AGifShowsEverySecondFrameWithTheShowsColoursAndClock) {
  TempDir dir;
  // Three seconds with the key at 2: the opening's text screen, the fade-in, the cycling
  // picture, the closing effect and the final text screen all lie in it.
  const ProcessResult r =
      mode13_record({"builtin", "-o", dir / "show.gif", "--seconds", "3", "--key-at-second", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const ShownGif gif = decode_gif(dir / "show.gif");
  ASSERT_EQ(gif.error, "");
  ASSERT_EQ(gif.width, 640);  // text frames in it: 640 x 400
  ASSERT_EQ(gif.height, 400);

  const auto dumps = testing::mode13_run({"builtin", "--headless", "--key-at-second", "2",
                                          "--dump-frames", "1-213", "--dump-dir", dir / "dumps"});
  ASSERT_EQ(dumps.status, 0) << dumps.err;
  int compared = 0;
  for (std::uint64_t k = 1; k <= 209; k += 2) {
    const pc::Nanos start = pc::retrace_start_ns(k - 1);
    const int hundredth = static_cast<int>((start + 5'000'000) / 10'000'000);
    // The image the GIF shows at that hundredth.
    const auto shown =
        std::prev(std::upper_bound(gif.frames.begin(), gif.frames.end(), hundredth,
                                   [](int h, const auto& f) { return h < f.first; }));
    const testing::Dump dump{testing::read_file(host::frame_file_name(dir / "dumps", k, "bin"))};
    ASSERT_FALSE(dump.bytes.empty()) << k;
    EXPECT_EQ(shown->second, expected_canvas(dump.vga(), k, gif.width, gif.height))
        << "frame " << k;
    ++compared;
  }
  EXPECT_EQ(compared, 105);
  // Most images after the first keep some of what the one before showed, as transparent pixels.
  const auto keeping =
      std::count_if(gif.images.begin() + 1, gif.images.end(),
                    [](const auto& image) { return image.transparent_pixels > 0; });
  EXPECT_GT(keeping * 2, static_cast<std::ptrdiff_t>(gif.images.size())) << gif.images.size();
  // The delays add up to the show's clock: 210 refreshes are 2.996 s.
  EXPECT_EQ(gif.total, static_cast<int>((pc::retrace_start_ns(210) + 5'000'000) / 10'000'000));
}

TEST(Recording, GifDelaysKeepToTheRefreshRateWithoutDrift) {
  // A graphics-only stretch changes every frame (the cycling), so no image is merged: the delays
  // alternate 3, 3, 3, 2, 3, ... averaging 2 refreshes = 2.854 hundredths.
  pc::VgaState vga;
  pc::set_mode_13h(vga);
  TempDir dir;
  std::FILE* f = std::fopen((dir / "t.gif").c_str(), "wb");
  host::GifRecorder gif(f, host::GifCanvas::for_recording(false, 1));
  const int frames = 700;
  for (int j = 0; j < frames; ++j) {
    vga.dac[0] = static_cast<std::uint8_t>(j % 64);  // a different picture each time
    gif.add(vga, 2 * j + 1, pc::retrace_start_ns(2 * j));
  }
  gif.finish(pc::retrace_start_ns(2 * frames));
  std::fclose(f);
  const ShownGif shown = decode_gif(dir / "t.gif");
  ASSERT_EQ(shown.delays.size(), static_cast<std::size_t>(frames));
  EXPECT_EQ((std::vector<int>(shown.delays.begin(), shown.delays.begin() + 8)),
            (std::vector<int>{3, 3, 3, 2, 3, 3, 3, 3}));
  for (int d : shown.delays) EXPECT_TRUE(d == 2 || d == 3) << d;
  EXPECT_EQ(shown.total,
            static_cast<int>((pc::retrace_start_ns(2 * frames) + 5'000'000) / 10'000'000));
  EXPECT_EQ(shown.width, 320);
}

struct PngInfo {
  unsigned width = 0, height = 0;
  int colour_type = -1;
  png_uint_32 phys_x = 0, phys_y = 0;
  std::vector<std::uint8_t> pixels;   // indices
  std::vector<std::uint8_t> palette;  // RGB
};

PngInfo read_png(const std::string& path) {
  PngInfo info;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  EXPECT_NE(f, nullptr) << path;
  if (!f) return info;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop pi = png_create_info_struct(png);
  png_init_io(png, f);
  png_read_png(png, pi, PNG_TRANSFORM_IDENTITY, nullptr);
  info.width = png_get_image_width(png, pi);
  info.height = png_get_image_height(png, pi);
  info.colour_type = png_get_color_type(png, pi);
  int unit = 0;
  png_get_pHYs(png, pi, &info.phys_x, &info.phys_y, &unit);
  png_bytepp rows = png_get_rows(png, pi);
  for (unsigned y = 0; y < info.height; ++y)
    info.pixels.insert(info.pixels.end(), rows[y], rows[y] + info.width);
  png_colorp colours = nullptr;
  int n = 0;
  png_get_PLTE(png, pi, &colours, &n);
  for (int i = 0; i < n; ++i)
    info.palette.insert(info.palette.end(), {colours[i].red, colours[i].green, colours[i].blue});
  png_destroy_read_struct(&png, &pi, nullptr);
  std::fclose(f);
  return info;
}

TEST(Recording, APngIsTheFrameThatTheDumpHolds) {
  TempDir dir;
  // The last frame before the key, and a chosen one, at twice the size.
  ASSERT_EQ(mode13_record({"builtin", "-o", dir / "key.png", "--key-at-second", "2.5"}).status, 0);
  ASSERT_EQ(
      mode13_record({"builtin", "-o", dir / "f.png", "--frame", "150", "--scale", "2"}).status, 0);
  const std::uint64_t before_key = 175;  // retrace 175 starts at 2.497 s, 176 at 2.511 s
  ASSERT_LE(pc::retrace_start_ns(before_key), 2'500'000'000u);
  ASSERT_GT(pc::retrace_start_ns(before_key + 1), 2'500'000'000u);
  ASSERT_EQ(testing::mode13_run({"builtin", "--headless", "--key-at-second", "2.5", "--dump-frames",
                                 "150,175", "--dump-dir", dir.path()})
                .status,
            0);
  for (const auto& [file, frame, scale] :
       {std::tuple("key.png", before_key, 1u), std::tuple("f.png", std::uint64_t{150}, 2u)}) {
    const PngInfo png = read_png(dir / file);
    const pc::VgaState vga =
        testing::Dump{testing::read_file(host::frame_file_name(dir.path(), frame, "bin"))}.vga();
    ASSERT_EQ(vga.mode, pc::VideoMode::graphics);
    EXPECT_EQ(png.width, 320 * scale) << file;
    EXPECT_EQ(png.height, 200 * scale) << file;
    EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE) << file;
    EXPECT_EQ(png.phys_x * 5, png.phys_y * 6) << file;  // pixels 5 wide for every 6 tall
    for (unsigned y = 0; y < png.height; y += 7)
      for (unsigned x = 0; x < png.width; x += 3)
        ASSERT_EQ(png.pixels[y * png.width + x], vga.frame_buffer[(y / scale) * 320 + x / scale])
            << file << " " << x << "," << y;
    for (int i = 0; i < 768; ++i) ASSERT_EQ(png.palette[i], io::level_6_to_8(vga.dac[i])) << i;
  }
}

TEST(Recording, AWavHoldsTheSoundThatRunWrites) {
  TempDir dir;
  ASSERT_EQ(mode13_record({"builtin", "-o", dir / "rec.wav", "--seconds", "1.5"}).status, 0);
  const std::string wav = testing::read_file(dir / "rec.wav");
  ASSERT_EQ(wav.size(), 44u + 2 * 72000);  // 1.5 s at 48 kHz, 16 bits
  ASSERT_EQ(testing::mode13_run(
                {"builtin", "--headless", "--key-at-second", "1", "--wav", dir / "run.wav"})
                .status,
            0);
  const std::string run = testing::read_file(dir / "run.wav");
  ASSERT_GT(run.size(), 44u + 2 * 48000);
  EXPECT_EQ(wav.substr(44, 2 * 48000), run.substr(44, 2 * 48000));  // the first second alike
}

TEST(Recording, AVideoIsFullSizeAtTheRefreshRateWithSound) {
  TempDir dir;
  const ProcessResult r = mode13_record({"builtin", "-o", dir / "v.mp4", "--seconds", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  const ProcessResult probe = testing::run_tool(
      {"ffprobe", "-v", "error", "-show_entries",
       "stream=codec_type,width,height,r_frame_rate,pix_fmt", "-of", "compact", dir / "v.mp4"});
  EXPECT_NE(probe.out.find(
                "codec_type=video|width=1600|height=1200|pix_fmt=yuv420p|r_frame_rate=125875/1796"),
            std::string::npos)
      << probe.out;
  EXPECT_NE(probe.out.find("codec_type=audio"), std::string::npos) << probe.out;
  EXPECT_EQ(testing::list_dir(dir.path()), std::vector<std::string>{"v.mp4"});
}

TEST(Recording, FailuresLeaveNothingBehind) {
  TempDir dir;
  // No ffmpeg on the path: a one-line error that says to install it.
  const ProcessResult missing =
      mode13_record({"builtin", "-o", dir / "v.mp4", "--seconds", "1"}, {"PATH=/nonexistent"});
  EXPECT_EQ(missing.status, 2);  // found before anything is written
  EXPECT_NE(missing.err.find("ffmpeg is not installed; install it"), std::string::npos)
      << missing.err;
  EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1);
  // Bad arguments.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"builtin", "-o", dir / "x.avi"},
           {"builtin"},
           {"-o", dir / "x.gif"},
           {"builtin", "-o", dir / "x.gif", "--scale", "0"},
           {"builtin", "-o", dir / "no/x.gif"},
           // Frame 100000000 lies 16 days into the show.
           {"builtin", "-o", dir / "x.png", "--frame", "100000000"}}) {
    const ProcessResult r = mode13_record(args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // Interrupted with Ctrl+C while it records.
  for (const char* out : {"long.gif", "long.mp4"}) {
    testing::ChildProcess child(kMode13,
                                {"record", "builtin", "-o", dir / out, "--seconds", "600"});
    std::this_thread::sleep_for(700ms);
    child.signal(SIGINT);
    EXPECT_EQ(child.wait(10), 130) << out << child.err();
    EXPECT_NE(child.err().find("mode13 record: interrupted; " + dir / out + " was not written\n"),
              std::string::npos)
        << child.err();
  }
  EXPECT_EQ(testing::list_dir(dir.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace mode13
