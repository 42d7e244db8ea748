// The programs as a user runs them: mode13 run with its options, and the intro player.

#include <gtest/gtest.h>
#include <png.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "content/builtin/builtin_image.hpp"
#include "content/content_image.hpp"
#include "content/shipped.hpp"
#include "machine/pc/timing.hpp"
#include "support/process.hpp"
#include "support/run_outputs.hpp"

namespace mode13 {
namespace {

using testing::ProcessResult;
using testing::TempDir;

using testing::Dump;
using testing::index_of;
using testing::mode13_run;
using testing::read_trace;

const std::string kIntro = MODE13_BIN_DIR "/intro";

// One headless run, checked first for the times of its periodic events, then for the order in
// which the show sets up the machine and gives it back.
TEST(Cli, RunBuiltinHeadlessWritesOneCarriageReturnAndATrace) {
  TempDir dir;
  const ProcessResult r =
      mode13_run({"builtin", "--headless", "--key-at-second", "5", "--trace", dir / "t.jsonl"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "\r");
  const auto trace = read_trace(dir / "t.jsonl");
  ASSERT_FALSE(trace.empty());

  // Every tick at its exact time, counting up from 1; every refresh likewise.
  std::uint64_t ticks = 0, frames = 0;
  for (const auto& e : trace) {
    if (e.ev == "tick") {
      ++ticks;
      EXPECT_EQ(e.t, pc::tick_ns(ticks));
      // Comparing the whole line also fixes the order of the fields and shows that there are no
      // others.
      EXPECT_EQ(e.line, "{\"t\":" + std::to_string(e.t) +
                            ",\"ev\":\"tick\",\"n\":" + std::to_string(ticks) + "}");
    } else if (e.ev == "retrace") {
      ++frames;
      EXPECT_EQ(e.t, pc::retrace_start_ns(frames));
    }
  }
  // The key does not come before 5 s, so at least 18 ticks for each of those seconds, 90 in all,
  // must be there.
  EXPECT_GE(ticks, 5 * 18u);
  // Several events may share an instant, so equal times pass; only a step backwards fails.
  for (std::size_t i = 1; i < trace.size(); ++i) ASSERT_LE(trace[i - 1].t, trace[i].t) << i;

  const std::size_t graphics = index_of(trace, "mode");
  const std::size_t installed = index_of(trace, "handler_installed");
  const std::size_t restored = index_of(trace, "handler_restored");
  // index_of gives trace.size() for an event that is not there, so this must hold before restored
  // is used as a starting point below.
  ASSERT_LT(restored, trace.size());
  // 19 is 13h, the 320x200 graphics mode with 256 colours.
  EXPECT_EQ(trace[graphics].line.find("\"mode\":19") != std::string::npos, true);
  EXPECT_LT(graphics, installed);
  // Installed before the first refresh that shows graphics.
  std::size_t first_graphics_frame = graphics + 1;
  while (trace[first_graphics_frame].ev != "retrace") ++first_graphics_frame;
  EXPECT_LT(installed, first_graphics_frame);
  // Searching from the handler's removal passes over the switch to graphics found above and finds
  // the return to text.
  std::size_t text_mode = restored;
  while (text_mode < trace.size() && trace[text_mode].ev != "mode") ++text_mode;
  ASSERT_LT(text_mode, trace.size());
  EXPECT_NE(trace[text_mode].line.find("\"mode\":3"), std::string::npos);
  // The speaker has to go quiet between the handler's removal and the text mode; a speaker_off
  // from earlier in the tune does not count.
  bool silenced = false;
  for (std::size_t i = restored; i < text_mode; ++i) silenced |= trace[i].ev == "speaker_off";
  EXPECT_TRUE(silenced);
  EXPECT_EQ(trace.back().line,
            "{\"t\":" + std::to_string(trace.back().t) + ",\"ev\":\"exit\",\"code\":0}");
  // The time is cut off by starting at ",\"ev", as only the event matters: byte 13 is the carriage
  // return seen in r.out, and it comes right before the exit.
  EXPECT_EQ(trace[trace.size() - 2].line.substr(trace[trace.size() - 2].line.find(",\"ev")),
            ",\"ev\":\"stdout\",\"byte\":13}");
  const std::size_t key = index_of(trace, "key_read");
  ASSERT_LT(key, trace.size());
  EXPECT_GE(trace[key].t, 5 * pc::kNanosPerSecond);
  // Scan code 57 with character 32 is the space bar.
  EXPECT_NE(trace[key].line.find("\"scan\":57,\"char\":32"), std::string::npos);
}

// Frame 390 lies before the key and shows the picture, while 450 and 451 lie after it and show the
// text screen that the show leaves behind.
TEST(Cli, DumpsShowThePictureAndTheFinalTextScreen) {
  TempDir dir;
  // The key at frame 400; frames 450 and 451 come after the exit.
  const ProcessResult r =
      mode13_run({"builtin", "--headless", "--key-at-frame", "400", "--dump-frames", "390,450-451",
                  "--dump-dir", dir / "bin", "--png-dir", dir / "png"});
  ASSERT_EQ(r.status, 0) << r.err;
  // A single number and a range with both ends included make three files, their numbers padded to
  // six digits so that they sort in frame order.
  EXPECT_EQ(testing::list_dir(dir / "bin"),
            (std::vector<std::string>{"frame-000390.bin", "frame-000450.bin", "frame-000451.bin"}));
  EXPECT_EQ(testing::list_dir(dir / "png"),
            (std::vector<std::string>{"frame-000390.png", "frame-000450.png", "frame-000451.png"}));

  // The expected pixels and colours are read from the built-in image, the same content that the
  // run plays.
  auto content = std::make_unique<ShowContent>();
  read_image(builtin_image(), *content);
  const Dump picture{testing::read_file(dir / "bin/frame-000390.bin")};
  // Two bytes for mode and blanking, 256 * 3 = 768 for the palette, then 320 * 200 = 64000 pixels
  // of one byte.
  ASSERT_EQ(picture.bytes.size(), 2u + 768 + 64000);
  EXPECT_EQ(picture.mode(), 0x13);
  EXPECT_FALSE(picture.blanked());
  EXPECT_EQ(picture.rest(),
            std::string(content->picture.pixels.begin(), content->picture.pixels.end()));
  // The entry palette except the cycled range 160-175, which the show rotates every frame.
  const std::string dac = picture.dac();
  // Three bytes a colour: entries 0-159 are bytes 0-479, and entry 176 begins at byte 528. The
  // bytes between belong to the cycled range and are left out.
  const Palette& palette = content->picture.palette;
  EXPECT_EQ(dac.substr(0, 160 * 3), std::string(palette.begin(), palette.begin() + 160 * 3));
  EXPECT_EQ(dac.substr(176 * 3), std::string(palette.begin() + 176 * 3, palette.end()));

  const Dump text{testing::read_file(dir / "bin/frame-000451.bin")};
  // After the same 770 bytes, a text dump holds 80 * 25 cells of two bytes (4000), 8192 bytes that
  // this test does not compare, and the cursor's row and column.
  ASSERT_EQ(text.bytes.size(), 2u + 768 + 4000 + 8192 + 2);
  EXPECT_EQ(text.mode(), 0x03);
  const std::string cells = text.rest().substr(0, 4000);
  const ClosingMessage message = shipped_message();
  for (int i = 0; i < 64; ++i) {
    // The cast keeps characters from 80h up from comparing as negative numbers where char is
    // signed.
    EXPECT_EQ(static_cast<unsigned char>(cells[2 * i]), message[i]) << i;
    EXPECT_EQ(cells[2 * i + 1], 7) << i;
  }
  // The length is given because a string made from the literal alone would end at its first zero
  // byte.
  EXPECT_EQ(text.rest().substr(4000 + 8192), std::string("\0\0", 2));  // cursor at 0,0
  // Two refreshes after the exit are equal to the byte, so the final screen stands still.
  EXPECT_EQ(testing::read_file(dir / "bin/frame-000450.bin"), text.bytes);

  // The PNGs: 320x200 indexed for graphics, 720x400 RGB for text.
  const auto png_info = [](const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_NE(f, nullptr) << path;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    // Reads the chunks ahead of the pixel data, which is enough for size and colour type; no
    // pixels are decoded.
    png_read_info(png, info);
    const auto result = std::tuple(png_get_image_width(png, info), png_get_image_height(png, info),
                                   static_cast<int>(png_get_color_type(png, info)));
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return result;
  };
  EXPECT_EQ(png_info(dir / "png/frame-000390.png"), std::tuple(320u, 200u, PNG_COLOR_TYPE_PALETTE));
  EXPECT_EQ(png_info(dir / "png/frame-000451.png"), std::tuple(720u, 400u, PNG_COLOR_TYPE_RGB));
}

TEST(Cli, TheTextScreenOptionGivesTheScreenTheShowFinds) {
  TempDir dir;
  testing::write_file(dir / "screen.txt", "A:\\>\xE2\x99\xAA");
  const ProcessResult r =
      mode13_run({"builtin", "--headless", "--text-screen", dir / "screen.txt", "--key-at-second",
                  "1", "--dump-frames", "1", "--dump-dir", dir / "bin"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "\r");
  // Refresh 1 comes while the opening slide has not yet written its first step.
  const Dump first{testing::read_file(dir / "bin/frame-000001.bin")};
  ASSERT_EQ(first.bytes.size(), 2u + 768 + 4000 + 8192 + 2);
  EXPECT_EQ(first.mode(), 0x03);
  const std::string cells = first.rest().substr(0, 4000);
  const std::string row0 = "A:\\>\x0D";  // the note is character 0Dh
  for (std::size_t i = 0; i < 2000; ++i) {
    // The five characters of row0 fill cells 0-4; the other 1995 must be spaces with the same
    // attribute.
    EXPECT_EQ(cells[2 * i], i < row0.size() ? row0[i] : ' ') << i;
    EXPECT_EQ(cells[2 * i + 1], 7) << i;
  }
  EXPECT_EQ(first.rest().substr(4000 + 8192), std::string("\0\5", 2));  // cursor at 0,5
}

TEST(Cli, AShowStillRunningAtTheLimitIsStopped) {
  TempDir dir;
  const ProcessResult r = mode13_run(
      {"builtin", "--headless", "--stop-after-seconds", "1.5", "--trace", dir / "t.jsonl"});
  // Status 3 tells a show stopped at the limit from one that ended by itself (0) and from refused
  // arguments (2). The carriage return of a normal end is absent too.
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("1.500 s"), std::string::npos) << r.err;
  const auto trace = read_trace(dir / "t.jsonl");
  ASSERT_FALSE(trace.empty());
  EXPECT_LE(trace.back().t, 1'500'000'000u);
}

TEST(Cli, BadArgumentsEndBeforeAnythingRuns) {
  TempDir dir;
  testing::write_file(dir / "damaged.show", std::string(100, 'x'));
  const ContentImage image = builtin_image();
  std::string wrong_version(image.begin(), image.end());
  // Byte 8 holds the format version, so this image differs from a good one only in the number that
  // the message names.
  wrong_version[8] = 7;
  testing::write_file(dir / "v7.show", wrong_version);
  testing::write_file(dir / "file", "");
  // Things that stand where a file is expected: a FIFO (reading it would wait for a writer), a
  // symbolic link that leads round to itself, a file larger than any intro (sparse, so cheap).
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir / "loop", dir / "loop");
  testing::write_file(dir / "huge", "");
  // 64 MiB is 67108864 bytes; one byte more is the smallest size refused.
  std::filesystem::resize_file(dir / "huge", (std::uintmax_t{64} << 20) + 1);
  const std::string out = dir / "out";
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Each case pairs arguments with a part of the message they must give. The frame limits in the
  // last two follow from about 70.086 refreshes a second: 2.5 s gives 175.2, so 175 is the last
  // frame, and 600 s gives 42051.
  const Case cases[] = {
      {{}, "no SOURCE"},
      {{"builtin", "--frobnicate"}, "unknown option --frobnicate"},
      {{"builtin", "other"}, "more than one SOURCE"},
      {{dir / "missing.show"}, "missing.show: no such file"},
      {{dir / "fifo"}, "fifo: is not a regular file (a FIFO)"},
      {{"/dev/zero"}, "/dev/zero: is not a regular file (a device)"},
      {{dir / "loop"}, "loop: its symbolic links go round in a loop"},
      {{dir / "huge"}, "huge: is 67108865 bytes long, more than 67108864"},
      {{dir / "damaged.show"}, "damaged.show: neither a content image nor a built intro"},
      {{dir / "v7.show"}, "v7.show: unsupported format version 7"},
      {{"builtin", "--key-at-frame", "0"}, "not a frame number"},
      {{"builtin", "--key-at-second", "soon"}, "not a number of seconds"},
      {{"builtin", "--stop-after-seconds"}, "needs a value"},
      {{"builtin", "--dump-frames", "1-", "--dump-dir", out}, "--dump-frames 1-:"},
      {{"builtin", "--dump-frames", "9-3", "--png-dir", out}, "ends before it starts"},
      {{"builtin", "--dump-frames", "1"}, "needs --dump-dir or --png-dir"},
      {{"builtin", "--dump-dir", out}, "need --dump-frames"},
      {{"builtin", "--dump-frames", "1", "--dump-dir", dir / "file"}, "not a folder"},
      {{"builtin", "--dump-frames", "1", "--png-dir", dir / "file/sub"}, "cannot create"},
      {{"builtin", "--dump-frames", "1", "--png-dir", out, "--trace", dir / "no/such/t"},
       "does not exist or is not writable"},
      {{"builtin", "--text-screen", dir / "none.txt"}, "none.txt: no such file"},
      {{"builtin", "--text-screen", "/dev/zero"}, "/dev/zero: is not a regular file"},
      // Outputs never replace what is not a regular file; "-" is standard output.
      {{"builtin", "--trace", "/dev/null"}, "--trace /dev/null: is a device, not a regular file"},
      {{"builtin", "--wav", dir / "fifo"}, "fifo: is a FIFO, not a regular file"},
      {{"builtin", "--wav", dir / "loop"},
       "loop: is a symbolic link; an output is never written through one"},
      {{"builtin", "--trace", "-", "--wav", "-"}, "standard output takes only one of them"},
      // Frames after the stop time would repeat its screen without end.
      {{"builtin", "--dump-frames", "1-100000000", "--dump-dir", out},
       "frame 100000000 comes after the stop time at 600 s, whose last frame is 42051"},
      {{"builtin", "--stop-after-seconds", "2.5", "--dump-frames", "176", "--png-dir", out},
       "frame 176 comes after the stop time at 2.5 s, whose last frame is 175"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // Put in front, so that an option meant to lack its value stays last and does not take
    // --headless for it.
    args.insert(args.begin(), "--headless");
    const ProcessResult r = mode13_run(args);
    EXPECT_EQ(r.status, 2) << c.message << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // Only the files set up above are left. The case with a usable --png-dir and a bad --trace has
  // not created the folder out either, so the arguments are checked before any output is made.
  EXPECT_EQ(testing::list_dir(dir.path()),
            (std::vector<std::string>{"damaged.show", "fifo", "file", "huge", "loop", "v7.show"}));
  // Had --trace replaced its target with a new file, this would no longer be a device.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  // Standard output takes an output only where nothing else uses it.
  const ProcessResult r = mode13_run({"builtin", "--trace", "-"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("standard output (-) takes an output only with --headless"),
            std::string::npos)
      << r.err;
}

TEST(Cli, TheIntroCarriesItsShowAndMode13FindsIt) {
  // The player carries exactly one content image, the built-in one.
  const std::string program = testing::read_file(kIntro);
  const std::vector<std::uint8_t> bytes(program.begin(), program.end());
  const auto offset = find_embedded_image(bytes);
  // The offset is empty when no image is found, so this has to stop the test before it is
  // dereferenced.
  ASSERT_TRUE(offset);
  const ContentImage image = builtin_image();
  EXPECT_TRUE(std::equal(image.begin(), image.end(), bytes.begin() + *offset));

  TempDir dir;
  // The intro program stands as SOURCE in place of builtin, and the run must end in the same way:
  // status 0 and one carriage return.
  const ProcessResult r =
      mode13_run({kIntro, "--headless", "--key-at-second", "2", "--trace", dir / "t.jsonl"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "\r");
}

}  // namespace
}  // namespace mode13
