#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "content/builtin/builtin_image.hpp"
#include "content/message.hpp"
#include "content/shipped.hpp"
#include "effects/picture_effects.hpp"
#include "machine/pc/software_pc.hpp"
#include "show/show_entry.hpp"
#include "support/recording_machine.hpp"
#include "support/show_fixture.hpp"

namespace mode13 {
namespace {

using testing::builtin_show;
using testing::ExitCalled;
using testing::RecordingMachine;

// Plays `show` on `m` to its exit and returns the exit code.
int play(Show& show, RecordingMachine& m) {
  show.video = &m;
  show.services = &m;
  try {
    run_show(show);
  } catch (const ExitCalled& e) {
    return e.code;
  }
  ADD_FAILURE() << "the show returned without exit_process";
  return -1;
}

std::size_t first_index(const std::vector<std::string>& log, const std::string& entry,
                        std::size_t from = 0) {
  const auto it = std::find(log.begin() + static_cast<std::ptrdiff_t>(from), log.end(), entry);
  return static_cast<std::size_t>(it - log.begin());
}

TEST(ShowFrame, StartUpMainLoopAndShutdownRunInTheirOrder) {
  auto show = builtin_show();
  RecordingMachine m;
  // The key arrives during the 10th frame, when nine band copies have been made.
  m.on_retrace = [&] {
    if (m.keys.empty() && m.count("write_frame_buffer 25600 10880") == 9)
      m.keys.push_back({0x39, ' '});
  };
  EXPECT_EQ(play(*show, m), 0);
  const auto& log = m.log;
  const std::size_t graphics = first_index(log, "set_graphics_mode");
  const std::size_t install = first_index(log, "install_tick_handler");
  const std::size_t palette = first_index(log, "dac_write 0 256", install);
  const std::size_t poll = first_index(log, "key_available");
  const std::size_t key = first_index(log, "read_key");
  const std::size_t restore = first_index(log, "restore_tick_handler");
  const std::size_t silence = first_index(log, "speaker_off", restore);
  const std::size_t text = first_index(log, "set_text_mode");
  ASSERT_LT(text, log.size());
  EXPECT_LT(graphics, install);
  EXPECT_LT(install, palette);
  EXPECT_LT(palette, poll);
  EXPECT_LT(poll, key);
  EXPECT_LT(key, restore);
  EXPECT_LT(restore, silence);
  EXPECT_LT(silence, text);
  // After the text mode: the 128 bytes of the message row, one carriage return, exit 0.
  ASSERT_EQ(log.size(), text + 1 + 128 + 2);
  EXPECT_EQ(log[text + 1], "write_text_cells 127 1");  // cell 63's attribute comes first
  EXPECT_EQ(log[text + 2], "write_text_cells 126 1");
  EXPECT_EQ(log[text + 128], "write_text_cells 0 1");
  EXPECT_EQ(log[text + 129], "write_char 13");
  EXPECT_EQ(log[text + 130], "exit_process 0");
  EXPECT_EQ(m.count("read_key"), 1u);
  EXPECT_EQ(m.count("install_tick_handler"), 1u);
  EXPECT_EQ(m.count("set_graphics_mode"), 1u);
  // The keyboard is polled once after each frame.
  EXPECT_EQ(m.count("key_available"), 10u);
  EXPECT_EQ(m.handler, TickHandler{});  // the previous handler is back
}

TEST(ShowFrame, AKeyPressedEarlyStaysUntilOneWholeFrameHasRun) {
  auto show = builtin_show();
  RecordingMachine m;
  for (int i = 0; i < 3; ++i) m.keys.push_back({0x1E, 'a'});
  EXPECT_EQ(play(*show, m), 0);
  EXPECT_EQ(m.count("key_available"), 1u);
  const std::size_t poll = first_index(m.log, "key_available");
  const std::size_t band_copy = first_index(m.log, "write_frame_buffer 25600 10880");
  EXPECT_LT(band_copy, poll);  // a whole frame, band copy included, came before the poll
  EXPECT_EQ(m.count("read_key"), 1u);
  EXPECT_EQ(m.keys.size(), 2u);  // the other keystrokes stay in the buffer
}

TEST(ShowFrame, TheShowReplacesTheTickHandlerAndPutsThePreviousOneBack) {
  auto show = builtin_show();
  RecordingMachine m;
  int previous_calls = 0;
  const TickHandler previous = {[](void* n) { ++*static_cast<int*>(n); }, &previous_calls};
  m.handler = previous;
  m.on_retrace = [&] {
    if (m.handler.context == show.get()) m.tick();  // ticks while the show's handler is in
    if (m.count("wait_retrace") == 6) m.keys.push_back({0x39, ' '});
  };
  play(*show, m);
  // The opening slide's 16 tick changes (8 steps, 2 each) come before the show installs its
  // handler, so the previous one sees them; it is not chained while the show's handler is in.
  EXPECT_EQ(previous_calls, 16);
  EXPECT_GT(m.ticks, 16u);
  EXPECT_EQ(m.handler, previous);
}

TEST(ShowFrame, ClearPictureSparesOnlyTheFadeToBlack) {
  for (std::int16_t n : {-1, 0, 1, 5, 9, 10, 11, 127}) {
    auto show = builtin_show();
    const Palette palette = show->content.picture.palette;
    const auto pixels = show->content.picture.pixels;
    clear_picture(show->content.picture, n);
    const bool untouched = show->content.picture.pixels == pixels;
    const bool cleared =
        std::all_of(show->content.picture.pixels.begin(), show->content.picture.pixels.end(),
                    [](std::uint8_t p) { return p == 0; });
    EXPECT_EQ(untouched, n == 10) << n;
    EXPECT_EQ(cleared, n != 10) << n;
    EXPECT_EQ(show->content.picture.palette, palette) << n;
  }
}

TEST(ShowFrame, SelectorsOutsideTheirTablesStillRunTheShowToItsMessage) {
  auto show = builtin_show();
  // Opening 80h (-128) and closing F0h (-16) name no effect; entry 10 would run frames before
  // the font is selected. Each runs its table's effect 0.
  show->content.options = {0x80, 10, 0xF0};
  RecordingMachine m;
  m.on_retrace = [&] {
    if (m.keys.empty() && m.count("key_available") == 2) m.keys.push_back({0x39, ' '});
  };
  EXPECT_EQ(play(*show, m), 0);
  const auto& log = m.log;
  const std::vector<std::string> whole = {"screen_off", "write_frame_buffer 0 64000", "screen_on"};
  EXPECT_EQ(log.front(), "set_graphics_mode");  // the opening left the text screen alone
  const std::size_t palette = first_index(log, "dac_write 0 256");
  ASSERT_LT(palette + 3, log.size());
  EXPECT_EQ(std::vector(log.begin() + palette + 1, log.begin() + palette + 4), whole);
  const std::size_t key = first_index(log, "read_key");
  ASSERT_LT(key + 4, log.size());
  EXPECT_EQ(std::vector(log.begin() + key + 1, log.begin() + key + 4), whole);
  EXPECT_EQ(log[key + 4], "restore_tick_handler");
  EXPECT_EQ(m.count("screen_off"), 2u);
  const ClosingMessage message = shipped_message();
  for (int i = 0; i < 64; ++i) EXPECT_EQ(m.text_cells[2 * i], message[i]) << i;
}

TEST(ShowFrame, SelectorsAreWidenedAsSignedBytes) {
  EXPECT_EQ(widen_selector(0), 0);
  EXPECT_EQ(widen_selector(10), 10);
  EXPECT_EQ(widen_selector(127), 127);
  EXPECT_EQ(widen_selector(128), -128);
  EXPECT_EQ(widen_selector(255), -1);
}

// The show on the software PC: what the final text screen holds.
struct FinalScreen {
  pc::VgaState vga;
  pc::RunOutcome outcome;
};

FinalScreen play_on_software_pc(Show& show) {
  pc::SoftwarePc pc;
  pc.schedule_key(pc::kNanosPerSecond / 2, pc::kSpaceKey);
  show.video = &pc;
  show.services = &pc;
  FinalScreen result;
  result.outcome = pc.run([&] { run_show(show); }, 30 * pc::kNanosPerSecond);
  result.vga = pc.vga();
  return result;
}

TEST(ShowFrame, TheShowEndsOnATextScreenWithItsClosingMessage) {
  auto show = builtin_show();
  const FinalScreen end = play_on_software_pc(*show);
  EXPECT_EQ(end.outcome.end, pc::RunOutcome::End::exited);
  EXPECT_EQ(end.outcome.exit_code, 0);
  EXPECT_EQ(end.vga.mode, pc::VideoMode::text);
  EXPECT_EQ(end.vga.cursor_row, 0);
  EXPECT_EQ(end.vga.cursor_column, 0);
  const ClosingMessage message = shipped_message();
  for (int i = 0; i < 80; ++i) {
    EXPECT_EQ(end.vga.text_cells[2 * i], i < 64 ? message[i] : ' ') << i;
    EXPECT_EQ(end.vga.text_cells[2 * i + 1], 7) << i;
  }
}

TEST(ShowFrame, AMessageThatFailsItsCheckIsShownAsSpaces) {
  auto show = builtin_show();
  show->content.closing_message[10] ^= 0x01;  // one damaged byte
  const FinalScreen end = play_on_software_pc(*show);
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(end.vga.text_cells[2 * i], ' ') << i;
    EXPECT_EQ(end.vga.text_cells[2 * i + 1], 7) << i;
  }
}

TEST(ShowFrame, TheMessageCheckAcceptsAnyMessageBuiltWithTheKey) {
  auto show = builtin_show();
  ClosingMessage plain{};
  for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 4);
  show->content.closing_message = scrambled(plain, message_key);
  show->content.message_check = crc32(plain);
  const FinalScreen end = play_on_software_pc(*show);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(end.vga.text_cells[2 * i], plain[i]) << i;  // byte 0 too
}

}  // namespace
}  // namespace mode13
