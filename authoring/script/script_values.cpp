#include "authoring/script/script_values.hpp"

#include <span>
#include <string_view>

#include "content/show_content.hpp"
#include "script/command_tables.hpp"

namespace mode13::authoring {

namespace {

std::string n(unsigned v) {
  return std::to_string(v);
}

// "0-15": the values in which a parameter means something.
std::string range_of(const ParamInfo& p) {
  return n(p.lowest) + "-" + n(p.highest);
}

const CommandInfo& info_of(const ReadCommand& c) {
  return kCommandVocabulary[c.group].commands[c.command];
}

// The findings of one command, in the show's terms.
class CommandValues {
 public:
  CommandValues(const ReadCommand& c, const ShowContent& content, std::vector<ScriptFinding>& out)
      : c_(c), info_(info_of(c)), content_(content), out_(out), name_(command_name(c)) {}

  void check() {
    std::vector<bool> ranged(c_.params.size());
    const auto error = [&](std::size_t param, std::string message, std::string note = {}) {
      ranged[param] = true;
      out_.push_back(
          {Severity::error, c_.params[param].first, std::move(message), std::move(note)});
    };
    if (in_group(command_rows::kCycle) && has(0) && value(0) > param(0).highest)
      error(0,
            name_ + " slot " + n(value(0)) +
                ": the show reads the command's parameters and changes no slot",
            "the cycling slots are " + range_of(param(0)));
    if (is(dac_entry_command))
      for (std::size_t i = 1; i < info_.reads && has(i); ++i)
        if (byte(i) > param(i).highest)
          error(i,
                name_ + " " + std::string(param(i).name) + " " + as_byte(i) +
                    ": the DAC keeps the low 6 bits, " + n(byte(i) & kDacComponentMask),
                "the DAC's colour components are " + range_of(param(i)));
    if (is(palette_restore_command) && has(1)) {
      const unsigned first = value(0), count = value(1);
      if (first > param(0).highest)
        error(0,
              name_ + " first " + n(first) + ": there is no such DAC entry, so nothing is loaded",
              "the DAC's entries are " + range_of(param(0)));
      else if (count < param(1).lowest)
        error(1, name_ + " count 0: no entry is loaded",
              "the count is at least " + n(param(1).lowest));
      else if (first + count > kPaletteEntries)
        error(1,
              name_ + " " + n(first) + "," + n(count) + " reaches past entry " +
                  n(kPaletteEntries - 1) + ": the show loads " + n(kPaletteEntries - first) +
                  " entries, " + n(first) + "-" + n(kPaletteEntries - 1),
              "first + count is at most " + n(kPaletteEntries));
    }
    if (is(font_command) && has(0)) {
      const unsigned font = byte(0);
      const unsigned used = font % kFontCount;
      if (font > param(0).highest)
        error(0,
              name_ + " " + as_byte(0) + ": the show takes the font number modulo " +
                  n(kFontCount) + ", font " + n(used),
              "the fonts are " + range_of(param(0)));
      if (used < kFirstCustomFont && (content_.font_table.rom_selector[used] & 0xFF) == 0)
        error(0,
              "font " + n(used) + " has no glyphs: its selector is 0 and fonts 0-" +
                  n(kFirstCustomFont - 1) + " have no custom slot, so every character shows blank",
              "custom fonts are " + n(kFirstCustomFont) + "-" + n(kHighestFont));
    }
    if (is(speed_command) && has(0) && value(0) > param(0).highest) {
      const unsigned last = param(0).highest;
      std::string speeds;
      for (std::size_t k = 0; k < kSpeedOfTs.size(); ++k)
        speeds += (k == 0 ? "" : k + 1 == kSpeedOfTs.size() ? " and " : ", ") + n(kSpeedOfTs[k]);
      error(0,
            name_ + " " + n(value(0)) + ": the show takes it as " + name_ + " " + n(last) + ", " +
                n(kSpeedOfTs[last]) + " pixels per frame",
            name_ + " " + range_of(param(0)) + " give " + speeds + " pixels per frame");
    }
    if ((is(ramp_command) || is(ramp_colours_command)) && has(0) && value(0) > param(0).highest)
      error(0,
            name_ + " pattern " + n(value(0)) + ": there is no such ramp pattern, so " +
                (info_.plus_ramp_size ? "the show reads no colours for it and " : "the show ") +
                "changes neither the ramp nor the glyph colours",
            "the ramp patterns are " + range_of(param(0)));
    if (is(band_bottom_command) && has(0) && value(0) > param(0).highest) {
      const std::string last = n(param(0).highest);
      error(0,
            name_ + " " + n(value(0)) + ": the band turns at row " + last + " as if " + name_ +
                " were " + last,
            "the lower turning row is at most " + last +
                ", so that the band's 34 rows stay on the screen");
    }

    // The show keeps an 8-bit setting's low 8 bits: M 258 acts as M 2.
    for (std::size_t i = 0; i < c_.params.size(); ++i)
      if (!ranged[i] && param(i).bits == 8 && value(i) > 0xFF)
        out_.push_back({Severity::warning, c_.params[i].first,
                        name_ + " takes the low 8 bits of its " + std::string(param(i).name) +
                            ": " + n(value(i)) + " gives " + n(byte(i)),
                        "an 8-bit value is 0-255"});
  }

 private:
  bool is(CommandOperation operation) const { return info_.operation == operation; }
  bool in_group(std::span<const CommandInfo> rows) const {
    return kCommandVocabulary[c_.group].commands.data() == rows.data();
  }
  const ParamInfo& param(std::size_t i) const { return info_.param(i); }
  bool has(std::size_t i) const { return i < c_.params.size(); }
  unsigned value(std::size_t i) const { return c_.params[i].value; }
  unsigned byte(std::size_t i) const { return value(i) & 0xFF; }
  // "300 (its low 8 bits 44)", or the value alone when it is a byte.
  std::string as_byte(std::size_t i) const {
    return value(i) > 0xFF ? n(value(i)) + " (its low 8 bits, " + n(byte(i)) + ")" : n(value(i));
  }

  const ReadCommand& c_;
  const CommandInfo& info_;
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
  const ReadCommand* clip = nullptr;
  const ReadCommand* glyph_top = nullptr;
  for (const ReadCommand& c : run) {
    const CommandOperation op = info_of(c).operation;
    if (c.params.empty()) continue;
    if (op == clip_left_command || op == clip_right_command) clip = &c;
    if (op == glyph_top_command) glyph_top = &c;
    // The font commands select the font again, which sets glyph_top again.
    if (op == font_command || op == height_command || op == speed_command) glyph_top = nullptr;
  }
  if (clip && s.clip_left >= s.clip_right)
    out.push_back({Severity::error, clip->params[0].first,
                   "the text shows between clip_left " + n(s.clip_left) + " and clip_right " +
                       n(s.clip_right) + ", so the band shows no text",
                   "clip_left must be less than clip_right"});
  else if (clip && s.clip_right > kScreenWidth)
    out.push_back({Severity::error, clip->params[0].first,
                   "clip_right " + n(s.clip_right) + " lies past the screen's " + n(kScreenWidth) +
                       " columns: the show takes it as " + n(kScreenWidth),
                   "clip_right is at most " + n(kScreenWidth)});
  if (glyph_top && s.glyph_top + s.glyph_height > kGlyphCellRows)
    out.push_back(
        {Severity::error, glyph_top->params[0].first,
         command_name(*glyph_top) + " " + n(s.glyph_top) + " puts the glyph's " +
             n(s.glyph_height) + " rows at cell rows " + n(s.glyph_top) + "-" +
             n(s.glyph_top + s.glyph_height - 1) + ": " +
             (s.glyph_top >= kGlyphCellRows
                  ? std::string("the show shows none of them")
                  : "the show cuts the glyph at the cell's last row, " + n(kGlyphCellRows - 1)),
         "the glyph cell has " + n(kGlyphCellRows) + " rows, 0-" + n(kGlyphCellRows - 1)});
}

}  // namespace

std::vector<ScriptFinding> check_values(const ScriptReading& reading, const ShowContent& content) {
  std::vector<ScriptFinding> out;
  const auto& commands = reading.commands;
  for (const ReadCommand& c : commands) CommandValues(c, content, out).check();
  for (std::size_t begin = 0; begin < commands.size();) {
    std::size_t end = begin + 1;
    while (end < commands.size() && commands[end].run == commands[begin].run) ++end;
    check_run(std::span(commands).subspan(begin, end - begin), out);
    begin = end;
  }
  return out;
}

}  // namespace mode13::authoring
