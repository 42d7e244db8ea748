// The scroll band as a viewer sees it in the frame buffer: where the characters' pixels appear in
// which frame, at which band rows, in which colours, behind which mask colours and inside which
// clip columns; and how the band moves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scroller/fonts.hpp"
#include "support/band_fixture.hpp"

namespace mode13 {
namespace {

using testing::BandFixture;
using testing::columns;
using testing::kGlyphRow;
using testing::kPictureColour;
using testing::kTextColour;

TEST(ScrollBand, TheFirstFrameAtSpeedFourShowsColumns316To318) {
  BandFixture f("AAAAAAAAAAAAAAAA[END]");
  f.start();
  f.frames(1);
  for (int row = 0; row < kBandRows; ++row) {
    const bool glyph_row = row >= kGlyphRow && row < kGlyphRow + 16;
    EXPECT_EQ(f.text_columns(row), glyph_row ? columns(316, 318) : std::vector<int>{}) << row;
  }
  // Column 319 lies outside the shipped clip window: it never shows text.
  for (int frame = 2; frame <= 10; ++frame) {
    f.frames(1);
    EXPECT_EQ(f.text_columns(kGlyphRow), columns(320 - 4 * frame, 318)) << frame;
  }

  BandFixture wide("AAAA[END]");
  wide.show->content.band.clip_right = 320;
  wide.start();
  wide.frames(1);
  EXPECT_EQ(wide.text_columns(kGlyphRow), columns(316, 319));
}

// With "B" each character marks its leftmost column, so the marks show where characters stand.
TEST(ScrollBand, CharactersEnterEightPixelsApartAtEverySpeed) {
  struct SpeedCase {
    std::uint16_t speed;
    std::vector<int> entry_frames;  // frames 1-12 in which a new character appears
  };
  const SpeedCase cases[] = {
      {2, {1, 5, 9}},
      {4, {1, 3, 5, 7, 9, 11}},
      {8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
  };
  for (const SpeedCase& sc : cases) {
    BandFixture f(std::string(60, 'B') + "[END]");
    f.show->content.scroll_speed = sc.speed;
    f.start();
    std::vector<int> entries;
    std::size_t seen = 0;
    for (int frame = 1; frame <= 12; ++frame) {
      f.frames(1);
      const std::vector<int> marks = f.text_columns(kGlyphRow);
      ASSERT_FALSE(marks.empty()) << sc.speed;
      if (marks.size() > seen) entries.push_back(frame);
      seen = marks.size();
      EXPECT_EQ(marks.front(), 320 - sc.speed * frame) << "speed " << sc.speed;  // the first
      for (std::size_t i = 1; i < marks.size(); ++i)
        EXPECT_EQ(marks[i] - marks[i - 1], 8) << "speed " << sc.speed << ", frame " << frame;
    }
    EXPECT_EQ(entries, sc.entry_frames) << sc.speed;
  }
}

TEST(ScrollBand, TheEndMarkerShowsAsOneBlankColumnAndReadingStartsAgain) {
  BandFixture f("A[END]");
  f.start();
  for (int frame = 1; frame <= 40; ++frame) {
    f.frames(1);
    const int leftmost = 320 - 4 * frame;
    for (int x = 0; x < 319; ++x) {
      const int offset = x - leftmost;
      const bool text = offset >= 0 && offset % 16 < 8;
      EXPECT_EQ(f.pixel(x, 80 + kGlyphRow), text ? kTextColour : kPictureColour)
          << "frame " << frame << ", x " << x;
    }
    // "A" enters in frames 1, 5, 9, ..., the marker in frames 3, 7, 11, ...; after the marker
    // the next character read is the script's first.
    if (frame % 2 == 1) {
      EXPECT_EQ(f.show->script_reader.read_index, frame % 4 == 1 ? 0 : 0xFFFF) << frame;
    }
  }

  BandFixture only_end("[END]");
  only_end.start();
  only_end.frames(10);
  EXPECT_EQ(only_end.show->content.picture.pixels, only_end.machine.frame_buffer);
}

TEST(ScrollBand, EachFrameCopiesTheBandOnceRightAfterARetraceWait) {
  BandFixture f("AB[END]");
  f.start();
  f.machine.frame_buffer.fill(0);
  f.frames(3);
  EXPECT_EQ(f.band_rows_written(), (std::vector<int>{80, 80, 80}));
  for (std::size_t i = 1; i < f.machine.log.size(); ++i) {
    if (f.machine.log[i].rfind("write_frame_buffer", 0) == 0) {
      EXPECT_EQ(f.machine.log[i - 1], "wait_retrace") << i;
    }
  }
  // Only the band's rows 80-113 were written.
  for (int y = 0; y < kScreenHeight; ++y) EXPECT_EQ(f.pixel(0, y) != 0, y >= 80 && y <= 113) << y;
}

TEST(ScrollBand, TheBandMovesBetweenItsTurningRowsAndTheScreensEdges) {
  struct MoveCase {
    const char* name;
    std::uint16_t band_y, band_top, band_bottom;
    std::uint8_t band_motion;
    std::vector<int> rows;  // the band's first screen row in frames 1, 2, ...
  };
  const MoveCase cases[] = {
      {"down to the bottom turning row",
       160,
       0,
       165,
       kBandDown,
       {161, 162, 163, 164, 164, 163, 162}},
      {"up to the top turning row", 5, 3, 165, kBandUp, {4, 4, 5, 6, 7}},
      {"crossed bounds stand still", 80, 90, 70, kBandDown, {80, 80, 80, 80}},
      {"standing still", 80, 0, 165, kBandStill, {80, 80, 80}},
      {"any other motion moves up", 80, 0, 165, 2, {79, 78, 77}},
      {"a turning row of 0 turns at row 1", 2, 0, 165, kBandUp, {1, 1, 2, 3}},
      // Outside the format: the screen's edges turn the band as well.
      {"a bottom below 167 turns at row 166", 164, 0, 400, kBandDown, {165, 166, 166, 165, 164}},
      {"a move up from row 0 turns there", 0, 0, 165, kBandUp, {0, 1, 2}},
      {"a band_y above 166 is shown at 166", 200, 0, 165, kBandStill, {166, 166}},
      {"band_y 65535 moving down", 65535, 0, 165, kBandDown, {166, 166, 166}},
  };
  for (const MoveCase& mc : cases) {
    BandFixture f("A[END]");
    ScrollBand& band = f.show->content.band;
    band.band_y = mc.band_y;
    band.band_top = mc.band_top;
    band.band_bottom = mc.band_bottom;
    band.band_motion = mc.band_motion;
    f.start();
    std::vector<std::uint8_t> motions;
    for (std::size_t i = 0; i < mc.rows.size(); ++i) {
      f.frames(1);
      motions.push_back(band.band_motion);
    }
    EXPECT_EQ(f.band_rows_written(), mc.rows) << mc.name;
    if (mc.band_top > mc.band_bottom) {
      EXPECT_EQ(motions, (std::vector<std::uint8_t>{1, 0, 1, 0})) << mc.name;
    }
  }
}

TEST(ScrollBand, AtRow166TheBandCoversRows166To199) {
  BandFixture f("AAAA[END]");
  f.show->content.band.band_y = 166;
  f.start();
  f.machine.frame_buffer.fill(0);
  f.frames(3);
  for (int y = 0; y < kScreenHeight; ++y) {
    const bool in_band = y >= 166;
    EXPECT_EQ(f.pixel(0, y), in_band ? kPictureColour : 0) << y;
    const bool text_row = y >= 166 + kGlyphRow && y < 166 + kGlyphRow + 16;
    EXPECT_EQ(f.pixel(310, y), text_row ? kTextColour : in_band ? kPictureColour : 0) << y;
  }
}

// Picture columns cycle through the colours 12, 13 and 0; the band is full of solid text.
TEST(ScrollBand, MaskColoursKeepTheTextOffTheirPicturePixels) {
  struct MaskCase {
    const char* name;
    MaskColours masks;
    std::vector<std::uint8_t> masked;
  };
  const MaskCase cases[] = {
      {"277 masks nothing", {277, 277, 277, 277, 277, 277, 277, 277}, {}},
      {"12", {12, 277, 277, 277, 277, 277, 277, 277}, {12}},
      {"0 keeps the text off colour 0", {277, 277, 277, 277, 277, 277, 277, 0}, {0}},
      {"268 is not 12", {268, 277, 256, 65535, 277, 277, 277, 277}, {}},
      {"all three", {13, 0, 12, 13, 0, 12, 300, 301}, {0, 12, 13}},
  };
  for (const MaskCase& mc : cases) {
    BandFixture f(std::string(120, 'A') + "[END]");
    for (std::size_t i = 0; i < kPixelCount; ++i)
      f.show->content.picture.pixels[i] = std::array<std::uint8_t, 3>{12, 13, 0}[i % 320 % 3];
    f.start();
    f.frames(85);  // the band is full of text from column 0 on
    f.show->content.mask_colours = mc.masks;
    f.frames(1);  // a new mask acts on all the text at once
    for (int x = 0; x < 319; ++x) {
      const std::uint8_t picture = f.show->content.picture.pixels[x % 3];
      const bool masked = std::find(mc.masked.begin(), mc.masked.end(), picture) != mc.masked.end();
      EXPECT_EQ(f.pixel(x, 80 + kGlyphRow + 3), masked ? picture : kTextColour)
          << mc.name << ", x " << x;
      EXPECT_EQ(f.pixel(x, 80), picture) << mc.name << ", margin row, x " << x;
    }
  }
}

TEST(ScrollBand, TextShowsOnlyInsideTheClipWindow) {
  struct ClipCase {
    std::uint16_t clip_left, clip_right;
    int first, last;  // text columns; first > last for none
  };
  const ClipCase cases[] = {
      {100, 220, 100, 219},
      {0, 319, 0, 318},
      {0, 320, 0, 319},
      {1, 2, 1, 1},
      // Outside the format: columns off the screen count for nothing; an empty or crossed
      // window shows no text.
      {0, 400, 0, 319},
      {319, 65535, 319, 319},
      {220, 100, 1, 0},
      {150, 150, 1, 0},
      {320, 320, 1, 0},
      {65535, 65535, 1, 0},
      {400, 500, 1, 0},
  };
  for (const ClipCase& cc : cases) {
    BandFixture f(std::string(120, 'A') + "[END]");
    f.show->content.band.clip_left = cc.clip_left;
    f.show->content.band.clip_right = cc.clip_right;
    f.start();
    f.frames(85);
    const auto expected = cc.first <= cc.last ? columns(cc.first, cc.last) : std::vector<int>{};
    for (int row = kGlyphRow; row < kGlyphRow + 16; ++row)
      EXPECT_EQ(f.text_columns(row), expected) << cc.clip_left << "-" << cc.clip_right;
  }
}

TEST(ScrollBand, AGlyphColourOfZeroLeavesThePictureVisible) {
  BandFixture f(std::string(120, 'A') + "[END]");
  for (int R = 0; R < kGlyphCellRows; ++R)
    for (int x = 0; x < 8; ++x) f.show->content.colour_map[R * 8 + x] = R % 2 ? kTextColour : 0;
  f.start();
  f.frames(85);
  for (int row = kGlyphRow; row < kGlyphRow + 16; ++row)  // band row R + 1 shows cell row R
    EXPECT_EQ(f.text_columns(row), row % 2 == 0 ? columns(0, 318) : std::vector<int>{}) << row;
}

// Outside the format: speeds without a shift width. The text stands where it is.
TEST(ScrollBand, ASpeedOtherThanTwoFourOrEightMovesNothing) {
  struct OddSpeed {
    std::uint16_t speed;
    bool reselect;             // select_font has run since the speed was set
    std::uint16_t read_index;  // after 10 frames
  };
  const OddSpeed cases[] = {
      {3, true, 3},       // a character at counter 9, 18, 27, ... (frames 1, 4, 7, 10)
      {0, true, 0},       // the counter never moves on: only the first character is taken
      {1000, false, 9},   // the width left from speed 4 is cut to the row: nothing moves
      {65535, false, 0},  // 65535 adds as -1: the counter runs down, no character is due
  };
  for (const OddSpeed& os : cases) {
    BandFixture f(std::string(40, 'A') + "[END]");
    f.start();
    f.show->content.scroll_speed = os.speed;
    if (os.reselect) select_font(f.show->scroller, f.show->content, *f.show->video);
    f.frames(10);
    EXPECT_EQ(f.show->content.picture.pixels, f.machine.frame_buffer) << os.speed;
    EXPECT_EQ(f.show->script_reader.read_index, os.read_index) << os.speed;
  }
}

}  // namespace
}  // namespace mode13
