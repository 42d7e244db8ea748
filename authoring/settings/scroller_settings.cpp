// show.toml's [scroller] and [band]: the text's font, speed and colours, and the band it moves in.

#include "authoring/settings/colour_map_forms.hpp"
#include "authoring/settings/setting_names.hpp"
#include "authoring/settings/settings_sections.hpp"
#include "scroller/band.hpp"
#include "scroller/fonts.hpp"

namespace mode13::authoring {

namespace {

// The upper limit for a mask colour, since each is stored in 16 bits. Palette entries end at 255,
// so a greater number is accepted but matches no picture colour.
constexpr std::int64_t kMax16 = 0xFFFF;

// Fills the 256 entries of content.colour_map from one of three keys. They are looked up in the
// order colour, ramp, colour_map, whatever their order in the file, so when two are given the
// later one in that order gets the error and the earlier one stands.
void read_colour_settings(TableReader& t, SettingsContext& context, ShowContent& content) {
  toml::Value given;
  const auto one_of = [&](const toml::Value& node) {
    if (!node) return false;
    if (given) {
      context.diagnostics().error(context.place_of(node),
                                  "give the glyph colours one way only: colour, ramp or "
                                  "colour_map");
      return false;
    }
    // The node counts as given before its value is checked, so a faulty colour still makes a ramp
    // beside it an error.
    given = node;
    return true;
  };
  if (const toml::Value node = t.get("colour"); one_of(node)) {
    if (const auto v = context.integer(node, t.name("colour"), 0, 255))
      content.colour_map.fill(static_cast<std::uint8_t>(*v));
  }
  if (const toml::Value node = t.get("ramp"); one_of(node)) {
    if (!node.is_table()) {
      context.diagnostics().error(context.place_of(node),
                                  "scroller.ramp is a table: { pattern = 0-8, start = 0-255 }");
    } else {
      TableReader r(node, "scroller.ramp", context);
      const toml::Value pattern = r.get("pattern");
      const toml::Value start = r.get("start");
      r.report_unknown();
      if (!pattern || !start) {
        context.diagnostics().error(context.place_of(node),
                                    "a ramp needs its pattern (0-8) and its start colour (0-255)");
      } else {
        // Both numbers are read before either is tested, so a ramp with two bad values has both
        // looked at in one run.
        const auto p = context.integer(pattern, "scroller.ramp.pattern", 0, kRampPatternCount - 1);
        const auto s = context.integer(start, "scroller.ramp.start", 0, 255);
        // Colours count up from start and wrap at 256: with start = 250, position 5 gets 255 and
        // position 6 gets 0.
        if (p && s)
          content.colour_map =
              ramp_colour_map(content, {static_cast<int>(*p), static_cast<std::uint8_t>(*s)});
      }
    }
  }
  if (const toml::Value node = t.get("colour_map"); one_of(node)) {
    if (!node.is_array() || node.size() != kGlyphCellSize) {
      context.diagnostics().error(context.place_of(node),
                                  "scroller.colour_map is a list of 256 colours, 8 for each of "
                                  "the glyph cell's 32 rows");
    } else {
      // Entries run along a row of 8 and then down, so entry 10 is row 1, column 2. The size test
      // above keeps j inside the map.
      std::size_t j = 0;
      for (const toml::Value colour : node) {
        if (const auto v = context.integer(colour, "scroller.colour_map", 0, 255))
          content.colour_map[j] = static_cast<std::uint8_t>(*v);
        // Advances past an unusable entry too, so the colours after it keep their own places in
        // the cell.
        ++j;
      }
    }
  }
}

}  // namespace

// Values that fail a range test here are reported through out_of_range and stored all the same, so
// that a show which allows them gets what its author wrote.
void read_scroller(TableReader& t, SettingsContext& context, ShowContent& content) {
  if (const auto v = t.word("speed")) {
    // A shift width of 0 marks a speed the scroller has no shift for, such as 3.
    if (shift_width_for(*v) == 0)
      context.out_of_range(t.place("speed"), "scroller.speed " + std::to_string(*v) +
                                                 ": the text scrolls 2, 4 or 8 pixels per frame");
    content.scroll_speed = *v;
  }
  if (const auto v = t.byte("font")) {
    if (*v > kHighestFont)
      context.out_of_range(t.place("font"), "scroller.font " + std::to_string(*v) +
                                                ": the fonts are 0-" +
                                                std::to_string(kHighestFont));
    content.font_number = *v;
  }
  if (const toml::Value node = t.get("double_height"))
    if (const auto v = context.flag(node, t.name("double_height"))) content.double_height = *v;
  // Comes after font and double_height because a ramp is built from content, which by now holds
  // both.
  read_colour_settings(t, context, content);
  for (const char* key : {"glyph_top", "glyph_height"}) {
    const auto v = t.word(key);
    if (!v) continue;
    (std::string_view(key) == "glyph_top" ? content.glyph_top : content.glyph_height) = *v;
    if (*v != 0)
      context.diagnostics().warning(t.place(key),
                                    t.name(key) +
                                        " is set by the show itself when it selects "
                                        "the font at start-up, so this value never "
                                        "shows",
                                    "the script's [Tv,n] moves the glyphs");
  }
  if (const toml::Value node = t.get("mask_colours")) {
    if (!node.is_array() || node.size() > kMaskColourCount) {
      context.diagnostics().error(context.place_of(node),
                                  "scroller.mask_colours is a list of at most 8 picture colours");
    } else {
      // A list that is given replaces the whole set: [5, 9] leaves 5 and 9 followed by six entries
      // of kNoMaskColour, and an empty list clears all eight. An entry that cannot be read also
      // stays at kNoMaskColour.
      for (auto& m : content.mask_colours) m = kNoMaskColour;
      std::size_t i = 0;
      for (const toml::Value colour : node) {
        if (const auto v = context.integer(colour, "scroller.mask_colours", 0, kMax16))
          content.mask_colours[i] = static_cast<std::uint16_t>(*v);
        ++i;
      }
    }
  }
}

void read_band(TableReader& t, SettingsContext& context, ShowContent& content) {
  ScrollBand& band = content.band;
  if (const auto v = t.word("y")) {
    // The band is 34 rows high, so on a 200-row screen the first row can be at most 166: 166 + 34
    // = 200.
    if (*v > kLowestBandY)
      context.out_of_range(t.place("y"),
                           "band.y " + std::to_string(*v) + ": the band's " +
                               std::to_string(kBandRows) + " rows reach below the screen",
                           "the band's first row is 0-" + std::to_string(kLowestBandY));
    band.band_y = *v;
  }
  if (const auto v = t.word("top")) band.band_top = *v;
  if (const auto v = t.word("bottom")) {
    if (*v > kLowestBandBottom)
      context.out_of_range(
          t.place("bottom"),
          "band.bottom " + std::to_string(*v) + ": the band would move below the screen",
          "the lower turning row is at most " + std::to_string(kLowestBandBottom));
    band.band_bottom = *v;
  }
  // Both edges are read and stored before the test because they are only meaningful as a pair.
  // When one is left out, the other is tested against the value content already holds. The right
  // edge is exclusive, so 320 is allowed and still shows column 319.
  const auto left = t.word("clip_left");
  const auto right = t.word("clip_right");
  if (left) band.clip_left = *left;
  if (right) band.clip_right = *right;
  if ((left || right) && !(band.clip_left < band.clip_right && band.clip_right <= kScreenWidth))
    context.out_of_range(t.place(right ? "clip_right" : "clip_left"),
                         "the text shows between clip_left " + std::to_string(band.clip_left) +
                             " and clip_right " + std::to_string(band.clip_right),
                         "clip_left must be less than clip_right, and clip_right at most " +
                             std::to_string(kScreenWidth));
  if (const toml::Value node = t.get("motion"))
    if (const auto v = context.choice(node, t.name("motion"), kBandMotions,
                                      "a number 0-255 also serves: 0 down, 4 still, any "
                                      "other up"))
      band.band_motion = *v;
}

}  // namespace mode13::authoring
