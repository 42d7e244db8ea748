// The opening effects on the text screen, and the common ending that makes the closing message
// readable.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "content/shipped.hpp"
#include "effects/opening_effects.hpp"
#include "machine/pc/timing.hpp"
#include "support/effects_fixture.hpp"
#include "support/probed_pc.hpp"
#include "support/recording_machine.hpp"

namespace mode13 {
namespace {

using testing::ProbedPc;
using testing::RecordingMachine;

using Font = std::array<std::uint8_t, kCharGeneratorSize>;

// Glyph 1 uses only the rightmost pixel column, glyph 2 only the leftmost, glyph 3 every pixel;
// the other glyphs hold a mixed pattern.
Font fixture_font() {
  Font font;
  for (std::size_t i = 0; i < font.size(); ++i)
    font[i] = static_cast<std::uint8_t>((i * 37 + 11) & 0xFF);
  for (std::size_t row = 0; row < kCharGeneratorStride; ++row) {
    font[1 * kCharGeneratorStride + row] = 0x01;
    font[2 * kCharGeneratorStride + row] = 0x80;
    font[3 * kCharGeneratorStride + row] = 0xFF;
  }
  return font;
}

// Glyph g's 32 scan lines.
std::vector<std::uint8_t> glyph(const Font& font, int g) {
  const auto at = font.begin() + g * static_cast<std::ptrdiff_t>(kCharGeneratorStride);
  return {at, at + kCharGeneratorStride};
}

std::vector<std::uint8_t> rows_of(std::uint8_t b) {
  return std::vector<std::uint8_t>(kCharGeneratorStride, b);
}

TEST(OpeningEffects, TheSlidesMoveEveryGlyphOnePixelPerStepTwoTickChangesApart) {
  struct Case {
    std::int16_t effect;
    bool right;
  };
  for (const Case c : {Case{2, true}, Case{3, false}}) {
    SCOPED_TRACE(::testing::Message() << "effect " << c.effect);
    auto show = testing::builtin_show();
    show->scroller.composition.fill(0x5A);
    const Font font = fixture_font();
    ProbedPc p;
    const auto cells = p.pc.vga().text_cells;
    std::vector<Font> shown;             // the font after each step's write
    std::vector<pc::Nanos> write_start;  // when each step's write began
    p.after_call = [&](const ProbedPc::Call& call) {
      if (call.name != "write_char_generator") return;
      shown.push_back(p.pc.vga().char_generator);
      write_start.push_back(call.start);
    };
    p.run(*show, [&] {
      p.write_char_generator(font);
      shown.clear();
      write_start.clear();
      p.calls.clear();
      run_opening_effect(show->effect_context(), c.effect);
    });

    ASSERT_EQ(shown.size(), 8u);
    for (std::size_t s = 1; s <= 8; ++s) {
      // Every byte shifted s places: toward bit 0 (right) or toward bit 7 (left).
      Font expected;
      for (std::size_t i = 0; i < font.size(); ++i)
        expected[i] = static_cast<std::uint8_t>(c.right ? font[i] >> s : font[i] << s);
      EXPECT_EQ(shown[s - 1], expected) << "step " << s;
      // Two tick changes per step: step s writes as the tick count reaches 2s.
      EXPECT_EQ(write_start[s - 1], pc::tick_ns(2 * s)) << "step " << s;
    }
    // After one step the column that passed the cell's edge is blank in every glyph.
    const Font& one = shown[0];
    const std::uint8_t lost = c.right ? 0x80 : 0x01;
    EXPECT_TRUE(std::none_of(one.begin(), one.end(), [&](std::uint8_t b) { return b & lost; }));
    EXPECT_EQ(glyph(one, 1), rows_of(c.right ? 0x00 : 0x02));  // rightmost column only
    EXPECT_EQ(glyph(one, 2), rows_of(c.right ? 0x40 : 0x00));  // leftmost column only
    EXPECT_EQ(glyph(one, 3), rows_of(c.right ? 0x7F : 0xFE));
    EXPECT_EQ(glyph(shown[6], c.right ? 2 : 1), rows_of(c.right ? 0x01 : 0x80));
    EXPECT_TRUE(std::all_of(shown[7].begin(), shown[7].end(), [](std::uint8_t b) { return !b; }));

    // Each step: the font out, the tick count read once, two changes, the font back.
    std::vector<std::string> expected_calls;
    for (int s = 0; s < 8; ++s)
      for (const char* call : {"read_char_generator", "read_ticks", "wait_tick_change",
                               "wait_tick_change", "write_char_generator"})
        expected_calls.push_back(call);
    std::vector<std::string> calls;
    for (const auto& call : p.calls) calls.push_back(call.name);
    EXPECT_EQ(calls, expected_calls);
    // The cells are never touched; the image lives in the first 8192 bytes of the composition
    // buffer's storage, and the rest of it is left alone.
    EXPECT_EQ(p.pc.vga().text_cells, cells);
    const auto image = show->char_generator_image();
    const CompositionBuffer& storage = show->scroller.composition;
    EXPECT_EQ(image.data(), storage.data());
    EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(storage.begin() + image.size(), storage.end(),
                            [](std::uint8_t b) { return b == 0x5A; }));
  }
}

TEST(OpeningEffects, TheTextFadeTakes64StepsOfOneRefreshAndLeavesEveryEntryBlack) {
  auto show = testing::builtin_show();
  ProbedPc p;
  std::vector<pc::DacEntries> written;
  p.after_call = [&](const ProbedPc::Call& call) {
    if (call.name == "dac_write 0 256") written.push_back(p.pc.vga().dac);
  };
  pc::DacEntries start{};
  p.run(*show, [&] {
    const std::array<std::uint8_t, 3> white = {63, 63, 63};
    p.dac_write(200, 1, white);  // an entry that text mode does not show is faded as well
    Font font;
    p.read_char_generator(font);  // 3.3 ms: past the retrace in progress at power-on
    start = p.pc.vga().dac;
    p.calls.clear();
    written.clear();
    run_opening_effect(show->effect_context(), 1);
  });
  ASSERT_EQ(written.size(), 64u);
  for (std::size_t k = 1; k <= 64; ++k) {
    pc::DacEntries expected;
    for (std::size_t i = 0; i < expected.size(); ++i)
      expected[i] = static_cast<std::uint8_t>(std::max<int>(0, start[i] - static_cast<int>(k)));
    EXPECT_EQ(written[k - 1], expected) << "step " << k;
  }
  EXPECT_EQ(written[61][600], 1);  // entry 200's red: 63 reaches 0 at the 63rd step
  EXPECT_EQ(written[62][600], 0);
  EXPECT_TRUE(std::all_of(show->work_palette.begin(), show->work_palette.end(),
                          [](std::uint8_t c) { return c == 0; }));
  // One retrace wait per step, each meeting the next retrace at its start.
  const auto waits = p.named("wait_retrace");
  ASSERT_EQ(waits.size(), 64u);
  for (std::size_t k = 0; k < waits.size(); ++k)
    EXPECT_EQ(waits[k].end, pc::retrace_start_ns(1 + k)) << k;
}

TEST(OpeningEffects, EveryEffectEndsWithThePlainMessageAndOthersLeaveTheScreenAlone) {
  struct Case {
    std::int16_t n;
    bool touches_screen;
  };
  // Selectors outside 0-3 run effect 0: nothing on the screen, the common ending all the same.
  const Case cases[] = {{0, false},  {1, true},  {2, true},    {3, true},
                        {-1, false}, {4, false}, {127, false}, {-128, false}};
  for (const Case& c : cases) {
    auto show = testing::builtin_show();
    RecordingMachine m;
    show->video = &m;
    show->services = &m;
    run_opening_effect(show->effect_context(), c.n);
    EXPECT_EQ(show->content.closing_message, shipped_message()) << c.n;
    EXPECT_EQ(!m.log.empty(), c.touches_screen) << c.n;
  }
}

}  // namespace
}  // namespace mode13
