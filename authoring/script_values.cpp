/*
 * Judges the values of script commands in two passes over one reading and gathers the findings in
 * a single vector. The first pass takes each command alone and compares its parameters with the
 * limits of the setting they address, using a table of parameter names and widths for the wording.
 * The second groups neighbouring commands of the same run and looks at the settings in force after
 * the last of them, since a clip window or glyph position may come from several commands. The
 * result therefore lists per-command findings before run findings, not in script order.
 */
#include "authoring/script_values.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "authoring/show_limits.hpp"
#include "machine/video_adapter.hpp"

namespace mode13::authoring {

namespace {

// A parameter's name in messages, and whether the show keeps only its low 8 bits.
struct ParamMeaning {
  const char* name;
  bool byte;
};

// Compared at its full width: slot 256 is out of range and does not wrap round to slot 0.
constexpr ParamMeaning kSlot = {"slot", false};

// Each command's parameters in the order it reads them; the last one named stands for every
// further one (Tg's colours, Tm's eight mask colours).
struct CommandMeaning {
  std::string_view name;
  std::array<ParamMeaning, 5> params;
};

constexpr CommandMeaning kMeanings[] = {
    {"Cc", {kSlot, {"first", true}, {"last", true}, {"mode", true}, {"delay", true}}},
    {"Cs", {kSlot, {"delay", true}}},
    {"Cd", {kSlot, {"mode", true}}},
    {"Cf", {kSlot, {"first", true}}},
    {"Cl", {kSlot, {"last", true}}},
    {"M", {{{"value", true}}}},
    {"Pc", {{{"index", true}, {"red", true}, {"green", true}, {"blue", true}}}},
    {"Pr", {{{"first", false}, {"count", false}}}},
    {"Tf", {{{"font", true}}}},
    {"Td", {{{"height", true}}}},
    {"Ts", {{{"speed", false}}}},
    {"Tc", {{{"colour", true}}}},
    {"Ti", {{{"pattern", false}, {"start", true}}}},
    {"Tg", {{{"pattern", false}, {"colour", true}}}},
    {"Tw", {{{"motion", true}}}},
    {"Tl", {{{"column", false}}}},
    {"Tr", {{{"column", false}}}},
    {"Tt", {{{"row", false}}}},
    {"Tb", {{{"row", false}}}},
    {"Tm", {{{"mask colour", false}}}},
    {"Tv", {{{"row", false}}}},
    {"Sb", {{{"value", true}}}},
    {"Sw", {{{"hundredths", false}}}},
};

// Parameter 7 of Tg is first capped to index 4, then steps back over the null names of the
// unfilled entries to index 1, "colour". A command without a row gets a full-width "value", so it
// never draws the 8-bit warning.
ParamMeaning meaning_of(std::string_view command, std::size_t param) {
  for (const CommandMeaning& m : kMeanings) {
    if (m.name != command) continue;
    std::size_t i = std::min(param, m.params.size() - 1);
    while (i > 0 && m.params[i].name == nullptr) --i;
    return m.params[i];
  }
  return {"value", false};
}

constexpr int kSpeedOfTs[] = {2, 4, 8, 8};
constexpr std::uint16_t kLastTs = 3;

std::string n(unsigned v) {
  return std::to_string(v);
}

// The findings of one command, in the show's terms.
class CommandValues {
 public:
  // Keeps references to the command, the content and the output vector, so all three must outlive
  // the object.
  CommandValues(const ReadCommand& c, const ShowContent& content, std::vector<ScriptFinding>& out)
      : c_(c), content_(content), out_(out), name_(command_name(c)) {}

  // Range errors come first and mark their parameter in `ranged`; the closing loop then warns
  // about 8-bit parameters above 255 that no error has covered.
  void check() {
    std::vector<bool> ranged(c_.params.size());
    const auto error = [&](std::size_t param, std::string message, std::string note = {}) {
      ranged[param] = true;
      out_.push_back(
          {Severity::error, c_.params[param].first, std::move(message), std::move(note)});
    };
    if (name_[0] == 'C' && has(0) && value(0) >= kCycleSlotCount)
      error(0,
            name_ + " slot " + n(value(0)) +
                ": the show reads the command's parameters and changes no slot",
            "the cycling slots are 0-15");
    // Component 200 is an error, kept as 200 & 63 = 8. Component 300 has the low byte 44, which
    // fits 6 bits, so it is left to the 8-bit warning below. Index 0 is the DAC entry and is not
    // tested here.
    if (name_ == "Pc")
      for (std::size_t i = 1; i < 4 && has(i); ++i)
        if (byte(i) > kHighestDacComponent)
          error(i,
                "Pc " + std::string(meaning_of(name_, i).name) + " " + as_byte(i) +
                    ": the DAC keeps the low 6 bits, " + n(byte(i) & kDacComponentMask),
                "the DAC's colour components are 0-63");
    // The first entry is tested before the sum, so 256 - first cannot go below zero. Pr 250,10
    // sums to 260 and is reported as loading 6 entries, 250-255.
    if (name_ == "Pr" && has(1)) {
      const unsigned first = value(0), count = value(1);
      if (first >= kPaletteEntries)
        error(0, "Pr first " + n(first) + ": there is no such DAC entry, so nothing is loaded",
              "the DAC's entries are 0-255");
      else if (count == 0)
        error(1, "Pr count 0: no entry is loaded", "the count is at least 1");
      else if (first + count > kPaletteEntries)
        error(1,
              "Pr " + n(first) + "," + n(count) + " reaches past entry 255: the show loads " +
                  n(kPaletteEntries - first) + " entries, " + n(first) + "-255",
              "first + count is at most 256");
    }
    // Low byte first, then modulo 8: Tf 300 gives 44, then font 4. The glyph test uses the reduced
    // number, so one parameter can draw both errors, as Tf 8 does when font 0 has no glyphs.
    if (name_ == "Tf" && has(0)) {
      const unsigned font = byte(0);
      const unsigned used = font % kFontCount;
      if (font >= kFontCount)
        error(0, "Tf " + as_byte(0) + ": the show takes the font number modulo 8, font " + n(used),
              "the fonts are 0-7");
      // Only the selector's low byte counts, so 0x100 is as empty as 0.
      if (used < kFirstCustomFont && (content_.font_table.rom_selector[used] & 0xFF) == 0)
        error(0,
              "font " + n(used) +
                  " has no glyphs: its selector is 0 and fonts 0-2 have no "
                  "custom slot, so every character shows blank",
              "custom fonts are 3-7");
    }
    // Ts is not cut to 8 bits: 256 counts as above 3, not as 0.
    if (name_ == "Ts" && has(0) && value(0) > kLastTs)
      error(0,
            "Ts " + n(value(0)) + ": the show takes it as Ts 3, " + n(kSpeedOfTs[kLastTs]) +
                " pixels per frame",
            "Ts 0-3 give 2, 4, 8 and 8 pixels per frame");
    if ((name_ == "Ti" || name_ == "Tg") && has(0) && value(0) >= kRampPatternCount)
      error(0,
            name_ + " pattern " + n(value(0)) + ": there is no such ramp pattern, so " +
                (name_ == "Tg" ? "the show reads no colours for it and " : "the show ") +
                "changes neither the ramp nor the glyph colours",
            "the ramp patterns are 0-8");
    if (name_ == "Tb" && has(0) && value(0) > kLastBandBottom)
      error(0,
            "Tb " + n(value(0)) + ": the band turns at row " + n(kLastBandBottom) +
                " as if Tb were " + n(kLastBandBottom),
            "the lower turning row is at most 167, so that the band's 34 rows stay on the screen");

    // The show keeps an 8-bit setting's low 8 bits: M 258 acts as M 2.
    for (std::size_t i = 0; i < c_.params.size(); ++i)
      if (!ranged[i] && meaning_of(name_, i).byte && value(i) > 0xFF)
        out_.push_back({Severity::warning, c_.params[i].first,
                        name_ + " takes the low 8 bits of its " + meaning_of(name_, i).name + ": " +
                            n(value(i)) + " gives " + n(byte(i)),
                        "an 8-bit value is 0-255"});
  }

 private:
  bool has(std::size_t i) const { return i < c_.params.size(); }
  // Indexes without a bounds check: test has(i) or stay below params.size() first.
  unsigned value(std::size_t i) const { return c_.params[i].value; }
  unsigned byte(std::size_t i) const { return value(i) & 0xFF; }
  // "300 (its low 8 bits 44)", or the value alone when it is a byte.
  std::string as_byte(std::size_t i) const {
    return value(i) > 0xFF ? n(value(i)) + " (its low 8 bits, " + n(byte(i)) + ")" : n(value(i));
  }

  const ReadCommand& c_;
  const ShowContent& content_;
  std::vector<ScriptFinding>& out_;
  std::string name_;
};

// The clip window and the glyph's rows that one run of commands (all carried out before the same
// character) leaves: the band and the glyph column read them at that character.
void check_run(std::span<const ReadCommand> run, std::vector<ScriptFinding>& out) {
  const ReadCommand& last = run.back();
  if (!last.closing) return;
  const SettingsAfter& s = last.after;
  // The last Tl or Tr of the run gives the place to report. It stays null when the run has
  // neither, so a bad window is not reported again by later runs that leave it alone.
  const ReadCommand* clip = nullptr;
  const ReadCommand* glyph_top = nullptr;
  for (const ReadCommand& c : run) {
    const std::string name = command_name(c);
    if (c.params.empty()) continue;
    if (name == "Tl" || name == "Tr") clip = &c;
    if (name == "Tv") glyph_top = &c;
    if (name == "Tf" || name == "Td" || name == "Ts") glyph_top = nullptr;  // sets it again
  }
  // A crossed or empty window is tested first, so a right edge past 320 is mentioned only when
  // left is less than right.
  if (clip && s.clip_left >= s.clip_right)
    out.push_back({Severity::error, clip->params[0].first,
                   "the text shows between clip_left " + n(s.clip_left) + " and clip_right " +
                       n(s.clip_right) + ", so the band shows no text",
                   "clip_left must be less than clip_right"});
  else if (clip && s.clip_right > kScreenWidth)
    out.push_back({Severity::error, clip->params[0].first,
                   "clip_right " + n(s.clip_right) +
                       " lies past the screen's 320 columns: the "
                       "show takes it as 320",
                   "clip_right is at most 320"});
  // Top 20 with height 16 needs 36 rows: cell rows 20-35 are named and the glyph is cut at row 31.
  if (glyph_top && s.glyph_top + s.glyph_height > kGlyphCellRows)
    out.push_back(
        {Severity::error, glyph_top->params[0].first,
         "Tv " + n(s.glyph_top) + " puts the glyph's " + n(s.glyph_height) + " rows at cell rows " +
             n(s.glyph_top) + "-" + n(s.glyph_top + s.glyph_height - 1) + ": " +
             (s.glyph_top >= kGlyphCellRows
                  ? std::string("the show shows none of them")
                  : "the show cuts the glyph at the cell's last row, " + n(kGlyphCellRows - 1)),
         "the glyph cell has 32 rows, 0-31"});
}

}  // namespace

std::vector<ScriptFinding> check_values(const ScriptReading& reading, const ShowContent& content) {
  std::vector<ScriptFinding> out;
  const auto& commands = reading.commands;
  for (const ReadCommand& c : commands) CommandValues(c, content, out).check();
  for (std::size_t begin = 0; begin < commands.size();) {
    // A run is a stretch of neighbours with equal run values. Starting at begin + 1 keeps the
    // stretch non-empty, which check_run needs for run.back().
    std::size_t end = begin + 1;
    while (end < commands.size() && commands[end].run == commands[begin].run) ++end;
    check_run(std::span(commands).subspan(begin, end - begin), out);
    begin = end;
  }
  return out;
}

}  // namespace mode13::authoring
