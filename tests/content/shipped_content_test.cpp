/*
 * Pins the values in the builtin image, so that an unintended change to the shipped show fails a
 * test. The fixture decodes the image afresh for each test, and the tests then compare options,
 * colour cycling, fonts, ramp patterns and the closing message with literal values or with rules
 * they must follow. A last test checks crc32 by itself, because the message test relies on it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/builtin/builtin_image.hpp"
#include "content/content_image.hpp"
#include "content/message.hpp"
#include "content/shipped.hpp"

namespace mode13 {
namespace {

class Shipped : public ::testing::Test {
 protected:
  void SetUp() override { read_image(builtin_image(), *content_); }
  std::unique_ptr<ShowContent> content_ = std::make_unique<ShowContent>();
  // Must stay declared after content_: members are initialized in order of declaration, and this
  // reference is bound through that pointer. SetUp fills the same object, so the reference stays
  // valid.
  ShowContent& c = *content_;
};

TEST_F(Shipped, OptionsCyclingAndScriptAsShipped) {
  EXPECT_EQ(c.options.opening_effect, 2);
  EXPECT_EQ(c.options.entry_effect, 9);
  EXPECT_EQ(c.options.closing_effect, 0);

  EXPECT_EQ(c.cycle_slots.first[0], 160);
  EXPECT_EQ(c.cycle_slots.last[0], 175);
  EXPECT_EQ(c.cycle_slots.delay[0], 1);
  EXPECT_EQ(c.cycle_slots.mode[0], 0);
  EXPECT_EQ(c.cycle_slots.counter[0], 0);
  // The other slots are off by their mode, yet their range and delay still hold 21, not zero.
  for (int s = 1; s < kCycleSlotCount; ++s) {
    EXPECT_EQ(c.cycle_slots.first[s], 21) << s;
    EXPECT_EQ(c.cycle_slots.last[s], 21) << s;
    EXPECT_EQ(c.cycle_slots.delay[s], 21) << s;
    EXPECT_EQ(c.cycle_slots.mode[s], kCycleOff) << s;
    EXPECT_EQ(c.cycle_slots.counter[s], 0) << s;
  }

  EXPECT_EQ(std::string(c.script.begin(), c.script.begin() + 5), "[END]");
  // The rest of the script is zero, so nothing follows the end mark.
  for (std::size_t i = 5; i < c.script.size(); ++i) ASSERT_EQ(c.script[i], 0) << i;
  for (std::uint8_t b : c.song) ASSERT_EQ(b, 0);
  EXPECT_EQ(c.music_on, 0);
}

TEST_F(Shipped, FontsScrollerAndBandAsShipped) {
  const int heights[8] = {8, 14, 16, 16, 16, 16, 16, 16};
  // Selectors go with heights: 3 with 8 rows, 2 with 14 and 6 with 16.
  const int selectors[8] = {3, 2, 6, 6, 6, 6, 6, 6};
  for (int f = 0; f < kFontCount; ++f) {
    EXPECT_EQ(c.font_table.height[f], heights[f]) << f;
    EXPECT_EQ(c.font_table.rom_selector[f], selectors[f]) << f;
  }
  for (const auto& slot : c.custom_fonts)
    for (std::uint8_t b : slot) ASSERT_EQ(b, 0);
  for (std::uint8_t b : c.colour_map) ASSERT_EQ(b, 0);
  EXPECT_EQ(c.scroll_speed, 4);
  EXPECT_EQ(c.font_number, 0);
  EXPECT_EQ(c.double_height, 0);
  for (const auto& m : c.mask_colours) EXPECT_EQ(m, 277);
  EXPECT_EQ(c.band.band_y, 80);
  EXPECT_EQ(c.band.band_top, 0);
  EXPECT_EQ(c.band.band_bottom, 165);
  EXPECT_EQ(c.band.clip_left, 0);
  EXPECT_EQ(c.band.clip_right, 319);
  EXPECT_EQ(c.band.band_motion, kBandStill);
}

TEST_F(Shipped, RampPatternsFollowTheirRules) {
  const int sizes[9] = {32, 32, 8, 8, 38, 38, 38, 38, 18};
  for (int p = 0; p < kRampPatternCount; ++p) EXPECT_EQ(c.ramp_sizes[p], sizes[p]);
  // A pattern is 32 rows of 8 cells, stored row by row.
  const auto at = [&](int p, int r, int col) { return c.ramp_patterns[p][r * 8 + col]; };
  // Pattern 8: position 0 at the four middle cells, 18 at the four corners.
  for (int r : {15, 16})
    for (int col : {3, 4}) EXPECT_EQ(at(8, r, col), 0);
  for (int r : {0, 31})
    for (int col : {0, 7}) EXPECT_EQ(at(8, r, col), 18);
  // The cells checked in patterns 4 to 7 fit a count of steps from one corner. In pattern 7 that
  // corner is the bottom right, so the top left is 31 + 7 = 38 steps away.
  EXPECT_EQ(at(7, 0, 0), 38);
  EXPECT_EQ(at(7, 31, 7), 0);
  EXPECT_EQ(at(0, 0, 5), 31);
  EXPECT_EQ(at(1, 9, 2), 9);
  EXPECT_EQ(at(2, 30, 6), 6);
  EXPECT_EQ(at(3, 30, 6), 1);
  EXPECT_EQ(at(4, 31, 7), 38);
  EXPECT_EQ(at(5, 0, 7), 0);
  EXPECT_EQ(at(6, 31, 0), 0);
  // Every position a pattern uses lies within its size (one more for patterns 4-8).
  for (int p = 0; p < kRampPatternCount; ++p) {
    int highest = 0;
    for (std::uint8_t v : c.ramp_patterns[p]) highest = std::max<int>(highest, v);
    // Equality also catches a pattern that falls short of its size. Pattern 0 has size 32 and
    // peaks at 31, while pattern 4 has size 38 and reaches 38.
    EXPECT_EQ(highest, p < 4 ? sizes[p] - 1 : sizes[p]) << p;
  }
}

TEST_F(Shipped, ClosingMessageIsScrambledAndChecked) {
  ClosingMessage plain = c.closing_message;
  // XOR with the same key undoes itself, so this turns the stored bytes back into text.
  for (auto& b : plain) b ^= message_key;
  EXPECT_EQ(plain, shipped_message());
  EXPECT_NE(c.closing_message, plain);
  // The check is taken over the readable text, not over the stored bytes; whoever changes the
  // message must update both fields.
  EXPECT_EQ(c.message_check, crc32(plain));
  for (std::uint8_t b : plain) EXPECT_TRUE(b >= 0x20 && b < 0x7F);
}

TEST(Crc32, MatchesTheCommonCheckValue) {
  const std::string text = "123456789";
  // 0xCBF43926 is the published CRC-32 result for these nine digits; size() leaves out the
  // terminating zero, which would change it.
  EXPECT_EQ(crc32(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())),
            0xCBF43926u);
}

}  // namespace
}  // namespace mode13
