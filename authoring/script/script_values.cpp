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

// The findings of one command, in the show's terms: for each parameter the check of what its
// value names (its row in script/command_tables.hpp), then a warning for each 8-bit value above
// 255 that no check has already spoken of.
class CommandValues {
 public:
  CommandValues(const ReadCommand& c, const ShowContent& content, std::vector<ScriptFinding>& out)
      : c_(c), info_(info_of(c)), content_(content), out_(out), name_(command_name(c)) {}

  void check() {
    std::vector<bool> spoken(c_.params.size());
    for (std::size_t i = 0; i < c_.params.size(); ++i) {
      const std::size_t before = out_.size();
      (this->*check_of(param(i).names))(i);
      spoken[i] = out_.size() > before;
    }
    // The show keeps an 8-bit setting's low 8 bits: M 258 acts as M 2.
    for (std::size_t i = 0; i < c_.params.size(); ++i)
      if (!spoken[i] && param(i).bits == 8 && value(i) > 0xFF)
        out_.push_back({Severity::warning, c_.params[i].first,
                        name_ + " takes the low 8 bits of its " + std::string(param(i).name) +
                            ": " + n(value(i)) + " gives " + n(byte(i)),
                        "an 8-bit value is 0-255"});
  }

 private:
  using Check = void (CommandValues::*)(std::size_t);

  // The check of each kind of value: a setting takes any value, the clip columns and the glyph
  // row are checked with the run of commands they stand in (check_run below).
  static Check check_of(ParamNames names) {
    switch (names) {
      case ParamNames::cycle_slot:
        return &CommandValues::cycle_slot;
      case ParamNames::dac_entry:
        return &CommandValues::dac_entry;
      case ParamNames::dac_count:
        return &CommandValues::dac_count;
      case ParamNames::dac_component:
        return &CommandValues::dac_component;
      case ParamNames::font:
        return &CommandValues::font;
      case ParamNames::speed_step:
        return &CommandValues::speed_step;
      case ParamNames::ramp_pattern:
        return &CommandValues::ramp_pattern;
      case ParamNames::lower_turning_row:
        return &CommandValues::lower_turning_row;
      case ParamNames::setting:
      case ParamNames::clip_column:
      case ParamNames::glyph_row:
        break;
    }
    return &CommandValues::any_value;
  }

  void any_value(std::size_t) {}

  // A value outside the parameter's range: what the show does with it, and what the range holds.
  void when_outside(std::size_t i, const std::string& does, const std::string& range_holds) {
    if (outside(i))
      error(i, subject(i) + ": " + does, "the " + range_holds + " are " + range_of(param(i)));
  }

  // A slot number above 15 names no slot.
  void cycle_slot(std::size_t i) {
    when_outside(i, "the show reads the command's parameters and changes no slot", "cycling slots");
  }

  // The first of a run of entries is checked once the reading has its count too.
  void dac_entry(std::size_t i) {
    if (param(i + 1).names == ParamNames::dac_count && !has(i + 1)) return;
    when_outside(i, "there is no such DAC entry, so nothing is loaded", "DAC's entries");
  }

  // The count of the entries from the one the parameter before names, when that one exists.
  void dac_count(std::size_t i) {
    if (i == 0 || outside(i - 1)) return;
    const unsigned first = taken(i - 1), count = taken(i);
    if (count < param(i).lowest)
      error(i, subject(i) + ": no entry is loaded", "the count is at least " + n(param(i).lowest));
    else if (first + count > kPaletteEntries)
      error(i,
            name_ + " " + n(first) + "," + n(count) + " reaches past entry " +
                n(kPaletteEntries - 1) + ": the show loads " + n(kPaletteEntries - first) +
                " entries, " + n(first) + "-" + n(kPaletteEntries - 1),
            "first + count is at most " + n(kPaletteEntries));
  }

  void dac_component(std::size_t i) {
    when_outside(i, "the DAC keeps the low 6 bits, " + n(taken(i) & kDacComponentMask),
                 "DAC's colour components");
  }

  // A font number above 7 is taken modulo 8; fonts 0-2 have no custom slot to take glyphs from.
  void font(std::size_t i) {
    const unsigned used = taken(i) % kFontCount;
    when_outside(i, "the show takes the font number modulo " + n(kFontCount) + ", font " + n(used),
                 "fonts");
    if (used < kFirstCustomFont && (content_.font_table.rom_selector[used] & 0xFF) == 0)
      error(i,
            "font " + n(used) + " has no glyphs: its selector is 0 and fonts 0-" +
                n(kFirstCustomFont - 1) + " have no custom slot, so every character shows blank",
            "custom fonts are " + n(kFirstCustomFont) + "-" + n(kHighestFont));
  }

  // A Ts value above 3 gives the speed of Ts 3.
  void speed_step(std::size_t i) {
    if (!outside(i)) return;
    const unsigned last = param(i).highest;
    std::string speeds;
    for (std::size_t k = 0; k < kSpeedOfTs.size(); ++k)
      speeds += (k == 0 ? "" : k + 1 == kSpeedOfTs.size() ? " and " : ", ") + n(kSpeedOfTs[k]);
    error(i,
          subject(i) + ": the show takes it as " + name_ + " " + n(last) + ", " +
              n(kSpeedOfTs[last]) + " pixels per frame",
          name_ + " " + range_of(param(i)) + " give " + speeds + " pixels per frame");
  }

  // A pattern above 8 has no ramp size, so the command changes nothing (and Tg reads no colours).
  void ramp_pattern(std::size_t i) {
    when_outside(
        i,
        std::string("there is no such ramp pattern, so ") +
            (info_.plus_ramp_size ? "the show reads no colours for it and " : "the show ") +
            "changes neither the ramp nor the glyph colours",
        "ramp patterns");
  }

  // The band turns at the lowest row that keeps it on the screen, whatever lies below it.
  void lower_turning_row(std::size_t i) {
    if (!outside(i)) return;
    const std::string last = n(param(i).highest);
    error(i, subject(i) + ": the band turns at row " + last + " as if " + name_ + " were " + last,
          "the lower turning row is at most " + last +
              ", so that the band's 34 rows stay on the screen");
  }

  void error(std::size_t i, std::string message, std::string note) {
    out_.push_back({Severity::error, c_.params[i].first, std::move(message), std::move(note)});
  }

  const ParamInfo& param(std::size_t i) const { return info_.param(i); }
  bool has(std::size_t i) const { return i < c_.params.size(); }
  unsigned value(std::size_t i) const { return c_.params[i].value; }
  unsigned byte(std::size_t i) const { return value(i) & 0xFF; }
  // The value as the command takes it: an 8-bit parameter's low 8 bits, a 16-bit one whole.
  unsigned taken(std::size_t i) const { return param(i).bits == 8 ? byte(i) : value(i); }
  bool outside(std::size_t i) const {
    return taken(i) < param(i).lowest || taken(i) > param(i).highest;
  }
  // "Tf 9", "Pc red 300 (its low 8 bits, 44)": the command, the parameter's name when it has
  // more than one, and the value as written, with the low 8 bits that an 8-bit one keeps.
  std::string subject(std::size_t i) const {
    std::string out = name_;
    if (!info_.params[1].name.empty()) out.append(" ").append(param(i).name);
    out.append(" ").append(n(value(i)));
    if (param(i).bits == 8 && value(i) > 0xFF)
      out.append(" (its low 8 bits, ").append(n(byte(i))).append(")");
    return out;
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
    const CommandInfo& info = info_of(c);
    if (c.params.empty()) continue;
    if (info.param(0).names == ParamNames::clip_column) clip = &c;
    if (info.param(0).names == ParamNames::glyph_row) glyph_top = &c;
    // Selecting the font again sets glyph_top again.
    if (info.selects_font) glyph_top = nullptr;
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
