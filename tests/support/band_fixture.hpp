#pragma once

// A show on the recording machine for the band's and the script commands' tests: a picture of one
// colour, a small custom font and a script, run frame by frame; the frame buffer and the DAC show
// what a viewer would see.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "effects/picture_effects.hpp"
#include "show/run_frame.hpp"
#include "show/show_entry.hpp"
#include "support/recording_machine.hpp"
#include "support/show_fixture.hpp"

namespace mode13::testing {

inline constexpr std::uint8_t kPictureColour = 5;
inline constexpr std::uint8_t kTextColour = 9;
inline constexpr int kGlyphRow = 9;  // the first band row of a 16-row glyph in single height

// A show on the recording machine with a picture of one colour and custom font 3, 16 rows high:
// "A" is a solid block, "B" only its leftmost pixel column, every other character blank. The text
// colour comes from the colour map, and the picture comes in at once (entry effect 0).
struct BandFixture {
  std::unique_ptr<Show> show = testing::builtin_show();
  RecordingMachine machine;

  explicit BandFixture(const std::string& script) {
    Show& s = *show;
    s.video = &machine;
    s.services = &machine;
    ShowContent& c = s.content;
    c.picture.pixels.fill(kPictureColour);
    c.font_table.rom_selector[3] = 0;
    c.font_table.height[3] = 16;
    for (int k = 0; k < 16; ++k) {
      c.custom_fonts[0]['A' * 16 + k] = 0xFF;
      c.custom_fonts[0]['B' * 16 + k] = 0x80;
    }
    c.font_number = 3;
    c.options.entry_effect = kWholeBlankedEffect;
    c.colour_map.fill(kTextColour);
    testing::set_script(c, script);
  }

  // The show's set-up and entry: the picture and its palette on the screen, the tune's handler
  // installed and the font selected. The log then starts empty, for the frames the test runs.
  void start() {
    run_set_up(*show);
    run_entry(*show);
    machine.log.clear();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) run_frame(*show);
  }

  std::uint8_t pixel(int x, int y) const { return machine.frame_buffer[y * kScreenWidth + x]; }

  // The colour at column x of band row `row`, for a band standing at row `band_y`.
  std::uint8_t band_pixel(int x, int row, int band_y = 80) const { return pixel(x, band_y + row); }

  // The screen columns that show text in band row `row` of a band standing at `band_y`.
  std::vector<int> text_columns(int row, int band_y = 80) const {
    std::vector<int> xs;
    for (int x = 0; x < kScreenWidth; ++x)
      if (pixel(x, band_y + row) == kTextColour) xs.push_back(x);
    return xs;
  }

  // The screen row at which each band copy so far began.
  std::vector<int> band_rows_written() const {
    std::vector<int> rows;
    const std::string prefix = "write_frame_buffer ";
    for (const std::string& entry : machine.log) {
      if (entry.rfind(prefix, 0) != 0) continue;
      const std::size_t space = entry.find(' ', prefix.size());
      EXPECT_EQ(entry.substr(space + 1), "10880");
      rows.push_back(std::stoi(entry.substr(prefix.size(), space - prefix.size())) / kScreenWidth);
    }
    return rows;
  }
};

inline std::vector<int> columns(int from, int to) {
  std::vector<int> xs;
  for (int x = from; x <= to; ++x) xs.push_back(x);
  return xs;
}

}  // namespace mode13::testing
