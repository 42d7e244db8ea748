// The band commands as a viewer sees them: Tw turning and stopping the band, Tt and Tb its
// turning rows, and Tm, Tl and Tr acting at once on the text already in the band.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/band_fixture.hpp"

namespace mode13 {
namespace {

using testing::BandFixture;
using testing::columns;
using testing::kGlyphRow;

TEST(BandCommands, TwSetsOrReversesTheBandsMotion) {
  struct MotionCase {
    std::uint8_t motion;  // before the command
    const char* tw;
    std::uint8_t motion_after;  // after the command, before the band first turns
    std::vector<int> rows;      // the band's first screen row in frames 1-3, from row 80
  };
  const MotionCase cases[] = {
      {kBandDown, "3", kBandUp, {79, 78, 77}},    // reversed
      {kBandUp, "3", kBandDown, {81, 82, 83}},    // reversed
      {kBandStill, "3", kBandUp, {79, 78, 77}},   // a still band moves up
      {2, "3", kBandUp, {79, 78, 77}},            // an even "up" stays up
      {5, "3", kBandDown, {81, 82, 83}},          // an odd "up" turns down
      {kBandDown, "259", kBandUp, {79, 78, 77}},  // 8-bit: 259 is 3
      {kBandDown, "4", kBandStill, {80, 80, 80}},
      {kBandStill, "0", kBandDown, {81, 82, 83}},
      {kBandStill, "1", kBandUp, {79, 78, 77}},
      {kBandDown, "2", 2, {79, 78, 77}},  // stored as it is: any other value moves up
      {kBandDown, "260", kBandStill, {80, 80, 80}},
  };
  for (const MotionCase& c : cases) {
    BandFixture f(std::string("[Tw,") + c.tw + "]A[END]");
    f.show->content.band.band_motion = c.motion;
    f.start();
    f.frames(3);
    EXPECT_EQ(f.band_rows_written(), c.rows) << int{c.motion} << ", Tw " << c.tw;
    EXPECT_EQ(f.show->content.band.band_motion, c.motion_after) << int{c.motion} << ", Tw " << c.tw;
  }
}

TEST(BandCommands, TtAndTbSetTheTurningRows) {
  struct BoundsCase {
    const char* name;
    const char* commands;
    std::uint16_t band_y;
    std::uint8_t motion;
    std::vector<int> rows;  // frames 1, 2, ...
  };
  const BoundsCase cases[] = {
      {"Tb 84", "[Tb,84]", 80, kBandDown, {81, 82, 83, 83, 82}},
      {"Tt 77", "[Tt,77]", 80, kBandUp, {79, 78, 78, 79}},
      {"Tt and Tb close around the band", "[Tt,79][Tb,82]", 80, kBandDown, {81, 81, 80, 80, 81}},
      // Outside the format: the screen's bottom edge turns the band as if band_bottom were 167.
      {"Tb 400", "[Tb,400]", 164, kBandDown, {165, 166, 166, 165}},
      {"Tb 9999", "[Tb,9999]", 165, kBandDown, {166, 166, 165}},
      // A band_top below the band turns it at once: it goes down to the bottom turning row.
      {"Tt 9999", "[Tt,9999]", 80, kBandUp, {80, 81, 82}},
  };
  for (const BoundsCase& c : cases) {
    BandFixture f(std::string(c.commands) + "A[END]");
    f.show->content.band.band_y = c.band_y;
    f.show->content.band.band_motion = c.motion;
    f.start();
    f.frames(static_cast<int>(c.rows.size()));
    EXPECT_EQ(f.band_rows_written(), c.rows) << c.name;
  }
}

// Forty "A"s fill the band by frame 80; the command is read with the 41st character, in frame 81,
// and the new setting acts on all the text in the band in that frame's composition.
TEST(BandCommands, MaskAndClipCommandsActOnTheTextAlreadyInTheBand) {
  struct WindowCase {
    const char* command;
    std::vector<int> text;  // columns that show text in frame 81
  };
  const std::vector<int> none;
  const WindowCase cases[] = {
      {"[Tm,5,277,277,277,277,277,277,277]", none},  // the picture's one colour is masked
      {"[Tm,277,277,277,277,277,277,277,5]", none},  // in any place of the eight
      {"[Tm,261,277,277,277,277,277,277,277]", columns(0, 318)},  // 16-bit: 261 is not 5
      {"[Tm,0,1,2,3,4,6,7,8]", columns(0, 318)},
      {"[Tl,100]", columns(100, 318)},
      {"[Tr,200]", columns(0, 199)},
      {"[Tl,100][Tr,200]", columns(100, 199)},
      {"[Tr,320]", columns(0, 319)},
      // Outside the format: columns off the screen count for nothing; a crossed or empty
      // window shows no text.
      {"[Tl,0][Tr,9999]", columns(0, 319)},
      {"[Tl,220][Tr,100]", none},
      {"[Tl,150][Tr,150]", none},
      {"[Tl,9999]", none},
  };
  for (const WindowCase& c : cases) {
    BandFixture f(std::string(40, 'A') + c.command + std::string(40, 'A') + "[END]");
    f.start();
    f.frames(80);
    for (int row = kGlyphRow; row < kGlyphRow + 16; ++row)
      ASSERT_EQ(f.text_columns(row), columns(0, 318)) << c.command << ", frame 80, row " << row;
    f.frames(1);
    for (int row = kGlyphRow; row < kGlyphRow + 16; ++row)
      EXPECT_EQ(f.text_columns(row), c.text) << c.command << ", frame 81, row " << row;
  }
}

// A mask set in the content is replaced whole: values above 255 mask nothing.
TEST(BandCommands, TmWithValuesAbove255SwitchesMaskingOff) {
  BandFixture f(std::string(40, 'A') + "[Tm,277,256,300,9999,277,277,1000,511]" +
                std::string(40, 'A') + "[END]");
  f.show->content.mask_colours.fill(testing::kPictureColour);
  f.start();
  f.frames(80);
  EXPECT_EQ(f.text_columns(kGlyphRow), std::vector<int>{});
  f.frames(1);
  EXPECT_EQ(f.text_columns(kGlyphRow), columns(0, 318));
}

}  // namespace
}  // namespace mode13
