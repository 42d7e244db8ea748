/*
 * Tells an author where the show will read a script differently from how it was written. The
 * script is read once as the show reads it, which gives every later step the same commands, byte
 * roles and end marker; the steps then turn that reading into messages. Positions are byte indices
 * into the script area until a message is made, when they become a line and column. Errors and
 * warnings pass through one function that drops repeats and stops once the file's list is full.
 */
#include "authoring/script/script_check.hpp"

#include <algorithm>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

#include "authoring/script/script_reading.hpp"
#include "authoring/script/script_values.hpp"
#include "content/cp437.hpp"
#include "content/utf8.hpp"
#include "script/command_tables.hpp"
#include "show/show.hpp"

namespace mode13::authoring {

namespace {

constexpr std::string_view kEndMarker = "[END]";
// The characters of a parameter that the ParamBuffer keeps in front of the one that ends it.
constexpr std::size_t kParamChars = std::tuple_size_v<ParamBuffer> - 1;
// Also limits the text that shown_after collects and how far a swallowed command is followed.
constexpr std::size_t kQuotedChars = 24;
// The commands named in a stretch of text that a malformed command swallows.
constexpr std::size_t kMostNamedCommands = 3;
constexpr char32_t kShownNull = 0x2400;  // "␀" stands for byte 0 in messages

bool is_digit(std::uint8_t c) {
  return c >= '0' && c <= '9';
}

// The bytes of the script area that the check reads: the text's, and as far as patches have set
// bytes beyond it.
std::size_t checked_size(const ScriptBytes& script, const ShowContent& content) {
  // Trailing zeros count as unused area, but the text keeps its full length even if it ends in
  // zeros. A text of 100 bytes with a patch that sets byte 149 gives 150.
  std::size_t end = kScriptSize;
  while (end > 0 && content.script[end - 1] == 0) --end;
  return std::min(std::max(script.bytes.size(), end), kScriptSize);
}

// Checks one script and is used once: the constructor does the reading, run does the reporting. It
// keeps references to its arguments, so they must outlive it.
class ScriptCheck {
 public:
  ScriptCheck(const ScriptBytes& script, const ShowContent& content, const std::string& shown,
              RangeChecks& context)
      : script_(script),
        content_(content),
        shown_(shown),
        context_(context),
        size_(checked_size(script, content)),
        reading_(read_as_the_show(content, size_)) {}

  void run() {
    // Syntax is judged for the commands of pass 0 alone, while check_values gets the whole reading
    // and picks for itself.
    for (const ReadCommand& c : reading_.commands)
      if (c.pass == 0) command_syntax(c);
    for (const ScriptFinding& f : check_values(reading_, content_))
      report(f.severity, f.at, f.message, f.note);
    for (const std::uint16_t bracket : reading_.unknown_groups) unknown_group(bracket);
    for (const UnknownCommand& u : reading_.unknown_commands) unknown_command(u);
    for (const BrokenEndMarker& b : reading_.broken_end_markers) broken_end_marker(b);
    end_markers();
  }

 private:
  // The index wraps, so the byte after the last one of the script area is its first, as in the
  // show's own reading round the area.
  std::uint8_t at(std::size_t i) const { return content_.script[i % kScriptSize]; }

  // A byte beyond the text, set by a patch, has no position of its own and is placed at the text's
  // last known character.
  Place place(std::size_t i) const {
    if (script_.from.empty()) return {shown_, 1, 1};
    const TextPosition p = script_.from[std::min(i, script_.from.size() - 1)];
    return {shown_, p.line, p.column};
  }

  std::string line_and_column(std::size_t i) const {
    const Place p = place(i);
    return "line " + std::to_string(p.line) + ", column " + std::to_string(p.column);
  }

  // The bytes `from` to `to` as the author wrote them, in quotes; a long stretch is cut short.
  std::string quote(std::size_t from, std::size_t to) const {
    std::string out = "\"";
    // `to` is included. Unlike at(), this stops at the end of the script area and does not wrap.
    for (std::size_t i = from; i <= to && i < kScriptSize; ++i) {
      if (i - from == kQuotedChars) {
        out += "...";
        break;
      }
      const auto stand_in = script_.stand_ins.find(i);
      append_utf8(out, stand_in != script_.stand_ins.end() ? stand_in->second
                       : at(i) == 0                        ? kShownNull
                                                           : cp437_to_unicode[at(i)]);
    }
    return out + "\"";
  }
  std::string quote(std::size_t i) const { return quote(i, i); }

  // The bytes `from` to `to` that a malformed command reads as its own: in quotes when short; a
  // long stretch cut short, with its length and where it ends.
  std::string swallowed(std::size_t from, std::size_t to) const {
    std::string out = quote(from, to);
    // Both ends count: bytes 10 to 39 are 30 characters, so the quote stops after 24 and the
    // length and end position are added.
    const std::size_t length = to - from + 1;
    if (length > kQuotedChars)
      out += " (" + std::to_string(length) + " characters, to " + line_and_column(to) + ")";
    return out;
  }

  // The commands in such a stretch, which the show never carries out, each with its place:
  // "; the command "[Tq,1]" at line 2, column 1 is swallowed with it".
  std::string swallowed_commands(std::size_t from, std::size_t to) const {
    std::vector<std::string> commands;
    std::size_t more = 0;
    for (std::size_t i = from; i < to && i + 1 < size_; ++i) {
      // An [END] is left out here because end_markers reports it with its own explanation.
      if (at(i) != '[' || marker_at(i)) continue;
      // A group letter after the "[" is enough to count as a command; the command letter behind it
      // is not looked up.
      if (std::string_view(kGroupLetters).find(static_cast<char>(at(i + 1))) ==
          std::string_view::npos)
        continue;
      if (i > 0 && at(i - 1) == '[') continue;  // "[[" shows a "["
      if (commands.size() == kMostNamedCommands) {
        ++more;
        continue;
      }
      // The command as written: to its "]", or up to the next "[".
      std::size_t end = i + 1;
      // For "[Tq,1]" at byte 10 the end moves from 11 to the "]" at 15. The limit lets it reach i
      // + 24, one character more than quote prints, so a longer command shows its "...".
      while (end + 1 < size_ && at(end) != ']' && at(end + 1) != '[' && end - i < kQuotedChars)
        ++end;
      commands.push_back(quote(i, end) + " at " + line_and_column(i));
    }
    if (commands.empty()) return {};
    const bool several = commands.size() + more > 1;
    std::string out = several ? "; the commands" : "; the command";
    for (std::size_t k = 0; k < commands.size(); ++k) {
      // Two commands are joined by "and", three as "A, B and C". With five, three are named with
      // commas and the "and" goes to "2 more".
      if (k > 0) out += k + 1 == commands.size() && more == 0 ? " and" : ",";
      out += " " + commands[k];
    }
    if (more > 0) out += " and " + std::to_string(more) + " more";
    return out + (several ? " are" : " is") + " swallowed with it";
  }

  // What the show shows as text right after byte `i`: the characters up to the first "]".
  std::string shown_after(std::size_t i) const {
    std::size_t to = i;
    // The stretch ends at the first byte that the show uses for something else; if that is the
    // very next one, the result is empty and callers leave out the "shows ... as text" part.
    while (to + 1 < size_ && reading_.uses[to + 1].role == ByteRole::shown) {
      ++to;
      if (at(to) == ']' || to - i == kQuotedChars) break;
    }
    return to > i ? quote(i + 1, to) : std::string();
  }

  void report(Severity severity, std::size_t i, const std::string& message,
              const std::string& note = {}) {
    // A script of nothing but mistakes is reported only as far as its errors are listed.
    if (context_.diagnostics().file_full(shown_)) return;
    // The key is the byte and the message without the note, so the same mistake at another byte is
    // still reported.
    if (!reported_.insert({i, message}).second) return;
    // Errors go through RangeChecks, warnings straight to its diagnostics; check_values' findings
    // take this same way.
    if (severity == Severity::error)
      context_.out_of_range(place(i), message, note);
    else
      context_.diagnostics().warning(place(i), message, note);
  }
  void error(std::size_t i, const std::string& message, const std::string& note = {}) {
    report(Severity::error, i, message, note);
  }
  void warning(std::size_t i, const std::string& message, const std::string& note = {}) {
    report(Severity::warning, i, message, note);
  }

  // "Tf reads 1 parameter", "Tg with pattern 2 reads 9 parameters, the pattern and 8 colours".
  static std::string reads(const ReadCommand& c) {
    const std::string name = command_name(c);
    const std::size_t count = c.params.size();
    // The first parameter is the pattern, so the colours are one fewer than the parameters. With a
    // single parameter the plain wording below is used.
    if (kCommandVocabulary[c.group].commands[c.command].plus_ramp_size && count > 1)
      return "Tg with pattern " + std::to_string(c.params[0].value) + " reads " +
             count_of(count, "parameter") + ", the pattern and " + count_of(count - 1, "colour");
    return name + " reads " + count_of(count, "parameter");
  }

  static std::string given(std::size_t count) {
    if (count == 0) return "none is given";
    return std::to_string(count) + (count == 1 ? " is given" : " are given");
  }

  // `to` is the last byte that a marker may touch, so its "]" may stand exactly there.
  bool holds_end_marker(std::size_t from, std::size_t to) const {
    for (std::size_t i = from; i + kEndMarker.size() - 1 <= to; ++i)
      if (marker_at(i)) return true;
    return false;
  }
  // A marker must fit within the checked bytes; one cut off at size_ does not count, even though
  // at() would wrap.
  bool marker_at(std::size_t i) const {
    for (std::size_t k = 0; k < kEndMarker.size(); ++k)
      if (i + k >= size_ || at(i + k) != kEndMarker[k]) return false;
    return true;
  }

  // The separator, the number of parameters and the characters of each.
  void command_syntax(const ReadCommand& c) {
    const std::string name = command_name(c);
    const auto& params = c.params;
    // A command that finds no closing character is taken to swallow everything up to the last
    // checked byte.
    const std::size_t last = c.closing ? *c.closing : size_ - 1;
    // A parameter that begins with "]" marks where the author closed the command, while the show
    // reads on. The parameters before it are the ones really given: if the second begins so,
    // given_count is 1 and the message names parameter 2.
    const auto short_at = std::find_if(params.begin(), params.end(),
                                       [&](const ReadParam& p) { return at(p.first) == ']'; });
    const std::size_t given_count = static_cast<std::size_t>(short_at - params.begin());
    const std::uint8_t separator = at(c.separator);
    const std::string form = "a command is written [" + name + ",...]";

    // In "[Tq12]" the 1 becomes the separator and parameter 1 is "2". In "[Tq1]" the parameter
    // starts at the "]", so the text behind is swallowed. This case and the next return at once,
    // since a misread separator shifts everything after it and further messages would only repeat
    // that.
    if (is_digit(separator)) {
      std::string m = "no separator after " + name + ": the show takes this " + quote(c.separator) +
                      " as the separator";
      if (short_at != params.end())
        m += ", reads the parameters from the character after it, and swallows " +
             swallowed(short_at->first, last) + " as the rest of the command" +
             swallowed_commands(short_at->first, last);
      else if (!params.empty())
        m += " and reads parameter 1 as " + param_text(params[0]) + ", value " +
             std::to_string(params[0].value);
      error(c.separator, m, form);
      return;
    }
    if (separator == ']') {
      error(c.separator,
            reads(c) +
                ", but none is given: the show takes this \"]\" as the separator and "
                "swallows " +
                swallowed(c.separator + 1, last) + " as the command's parameters" +
                swallowed_commands(c.separator + 1, last),
            form);
      return;
    }
    // Too few parameters are told by the "]" found above, too many by a closing character other
    // than "]". With one parameter read, "[Tq,1,5]" has its 5 dropped as the closing character and
    // its "]" shown as text.
    if (short_at != params.end()) {
      error(short_at->first,
            reads(c) + ", but " + given(given_count) + ": the show takes this \"]\" as the " +
                "start of parameter " + std::to_string(given_count + 1) + " and swallows " +
                swallowed(short_at->first, last) + " as the rest of the command" +
                swallowed_commands(short_at->first, last),
            "a parameter runs to the next \",\" or \"]\"");
    } else if (c.closing && at(*c.closing) != ']') {
      const std::string shown = shown_after(*c.closing);
      error(*c.closing, reads(c) +
                            ", and more are given: the show consumes the \",\" after parameter " +
                            std::to_string(params.size()) + ", drops this " + quote(*c.closing) +
                            " as the command's closing character" +
                            (shown.empty() ? std::string() : " and shows " + shown + " as text"));
    }
    // Only the parameters before the misplaced "]" are the author's; the later ones are swallowed
    // text and would give misleading messages.
    for (std::size_t i = 0; i < given_count; ++i) param_characters(name, i, params[i]);
  }

  std::string param_text(const ReadParam& p) const { return quote(p.first, p.end - 1); }

  // More than four characters; no digit first; text after the digits.
  void param_characters(const std::string& name, std::size_t i, const ReadParam& p) {
    // p.end is the byte that ends the parameter, so passing it as the last byte finds an [END]
    // whose "]" does the ending. Such a parameter is left to end_markers.
    if (p.end <= p.first || holds_end_marker(p.first, p.end)) return;
    const std::string label =
        "parameter " + std::to_string(i + 1) + " of " + name + ", " + param_text(p) + ",";
    const std::string value = std::to_string(p.value);
    const std::size_t chars = p.end - p.first;
    // For "12345" the error stands at the 5, the first character dropped, and quotes "1234" as
    // what is kept. The return keeps the digit warnings below from being added to it.
    if (chars > kParamChars) {
      error(p.first + kParamChars,
            label + " has more than four characters: the show keeps " +
                quote(p.first, p.first + kParamChars - 1) + " and drops the rest, so " + name +
                " takes " + value,
            "a parameter is a number of at most four digits");
      return;
    }
    // A "]" cannot come first here, because command_syntax stops before such a parameter.
    if (!is_digit(at(p.first))) {
      const std::uint8_t c = at(p.first);
      warning(p.first, label + " does not start with a digit: the show takes 0",
              c == ' '   ? "no space is skipped"
              : c == ',' ? "two \",\" in a row: the second one begins this parameter"
                         : "a parameter is a number of at most four digits");
      return;
    }
    // The first character is known to be a digit, so this finds where the number breaks off: in
    // "12a" the warning stands at the "a". One warning per parameter is enough.
    for (std::size_t k = p.first; k < p.end; ++k)
      if (!is_digit(at(k))) {
        warning(k, label + " has text after its digits: the show takes " + value);
        return;
      }
  }

  void unknown_group(std::uint16_t bracket) {
    const std::uint8_t letter = at(bracket + 1);
    std::string groups;
    bool small = false;
    for (std::size_t g = 0; g < kCommandGroupCount; ++g) {
      const char group = kCommandVocabulary[g].letter;
      if (g > 0) groups += g + 1 == kCommandGroupCount ? " and " : ", ";
      groups += group;
      // Set when the letter is a group's own in lower case, as "t" is for T; the note then points
      // to the capitals in place of the "[[" hint.
      small = small || letter == group - 'A' + 'a';
    }
    error(
        bracket,
        quote(bracket + 1) + " names no command group: the show drops the \"[\" and shows " +
            quote(bracket + 1) + " and the text after it",
        "the groups are " + groups + (small ? ", written in capitals" : "; \"[[\" shows a \"[\""));
  }

  void unknown_command(const UnknownCommand& u) {
    const char group = kGroupLetters[u.group];
    const std::string_view letters = kCommandGroups[u.group].letters;
    std::string list;
    for (std::size_t k = 0; k < letters.size(); ++k) {
      if (k > 0) list += k + 1 == letters.size() ? " and " : ", ";
      list += letters[k];
    }
    const std::uint8_t letter = at(u.letter);
    // The reverse of the test for groups: "[TQ" has Q, whose lower case q is among T's commands,
    // so the note mentions small letters.
    const bool capital = letter >= 'A' && letter <= 'Z' &&
                         letters.find(static_cast<char>(letter - 'A' + 'a')) != letters.npos;
    const std::string shown = shown_after(u.letter);
    error(u.letter,
          std::string(1, group) + " has no command " + quote(u.letter) + ": the show drops " +
              quote(u.bracket, u.letter) +
              (shown.empty() ? std::string() : " and shows " + shown + " as text"),
          std::string(1, group) + "'s commands are " + list +
              (capital ? ", written in small letters" : ""));
  }

  void broken_end_marker(const BrokenEndMarker& b) {
    const std::string takes = "the show takes \"[E\" for the start of the end marker [END]: ";
    const std::string note = "\"[[\" shows a \"[\"";
    // `differs` is the first byte that departs from "[END]". In "[ENTER]" it is the T: "[EN" is
    // dropped and the text from "T" on is shown. If it is a "[", as in "[E[Tq,1]", that bracket is
    // shown and its command is lost, which the first message says.
    if (at(b.differs) == '[')
      error(b.bracket,
            takes + "it drops " + quote(b.bracket, b.differs - 1) +
                " and shows the \"[\" after it as text, so that this \"[\" starts nothing",
            note);
    else
      error(b.bracket,
            takes + "it drops " + quote(b.bracket, b.differs - 1) + " and shows the text from " +
                quote(b.differs) + " on",
            note);
  }

  // What the show took the "[" of an "[END]" at `i` for, when not for the end marker.
  std::string taken_as(std::size_t i) const {
    const ByteUse& use = reading_.uses[i];
    // The parameter, closing and command cases below dereference this, so bytes with those roles
    // must carry a command index.
    const ReadCommand* c = use.command >= 0 ? &reading_.commands[use.command] : nullptr;
    const auto of = [&](const ReadCommand& cmd) {
      return command_name(cmd) + " (" + line_and_column(cmd.bracket) + ")";
    };
    switch (use.role) {
      case ByteRole::parameter:
        return "the show reads it as part of parameter " + std::to_string(use.param + 1) + " of " +
               of(*c);
      case ByteRole::closing:
        return "the show drops its \"[\" as the closing character of " + of(*c) +
               ", which is given more parameters than it reads, and shows \"END]\" as text";
      case ByteRole::command:
        return "the show takes its \"[\" as the separator of " + of(*c);
      case ByteRole::dropped:
        // A "[" may be dropped because it stood where a command letter belongs, as in "[T[END]";
        // the unknown command at this byte tells which group came before it.
        for (const UnknownCommand& u : reading_.unknown_commands)
          if (u.letter == i)
            return "the show takes its \"[\" for a command letter after \"[" +
                   std::string(1, kGroupLetters[u.group]) + "\" and drops it";
        return "the show drops its \"[\"";
      case ByteRole::shown:
        return "the \"[E\" before it makes the show show its \"[\" as text, and that \"[\" starts "
               "nothing";
      default:
        return "the show reads past it";
    }
  }

  // A text that ends in a lone "[": with the "[" of the end marker added after it, it makes a "[["
  // that shows a "[", so the marker is no marker. True after saying so.
  bool lone_bracket_before_added_marker() {
    // At least one character must precede the added marker, or marker - 1 would wrap. "Hi[" with
    // [END] added is 8 bytes: the marker starts at 3 and the lone bracket is at 2.
    if (!script_.end_marker_added || script_.bytes.size() < kEndMarker.size() + 1) return false;
    const std::size_t marker = script_.bytes.size() - kEndMarker.size();
    if (marker >= size_ || reading_.uses[marker].role != ByteRole::bracket_pair) return false;
    error(marker - 1,
          "this \"[\" and the \"[\" of the end marker [END] added after the text make a \"[[\", "
          "which shows a \"[\": the show never reaches an end marker and reads on past the last "
          "character into the rest of the script area and round to its first byte",
          "write \"[[\" for a \"[\" at the end of the text, or end the script with [END]");
    return true;
  }

  // Every "[END]" that the show does not read as the end marker, up to the one it does; the
  // script without one; the text behind it.
  void end_markers() {
    const auto& end = reading_.end;
    const std::string instead =
        end ? "; the script ends at the [END] at " + line_and_column(*end) + " instead" : "";
    for (std::size_t i = 0; i + kEndMarker.size() <= size_; ++i) {
      // Markers behind the real one are covered by the warning about text after the end.
      if (end && i >= *end) break;
      // In "[[END]" the brackets form a pair that shows a "[", so the author meant it as text and
      // no error is due.
      if (!marker_at(i) || reading_.uses[i].role == ByteRole::bracket_pair) continue;
      const bool added = script_.end_marker_added && i + kEndMarker.size() == size_;
      error(i,
            std::string(added ? "the end marker [END] added after the text is not read as one: "
                              : "this [END] is not read as the end marker: ") +
                taken_as(i) + instead,
            "the show ends the script only at an [END] that stands where a command may begin");
    }
    // This explains the cause more exactly than the general error below, so it takes that error's
    // place.
    if (!end && lone_bracket_before_added_marker()) return;
    if (!end) {
      error(size_ - 1,
            "the show never reaches an end marker: it reads on past the last character into the "
            "rest of the script area and round to its first byte",
            "a script needs an [END] that the show reads as its end marker");
      return;
    }
    // With the marker at 40 the text behind it starts at 45. Bytes set by patches beyond the text
    // count as well, since size_ includes them.
    const std::size_t after = *end + kEndMarker.size();
    if (after < size_)
      warning(after, "the text after the end marker [END] is never shown",
              "the show starts the script again at [END]");
  }

  const ScriptBytes& script_;
  const ShowContent& content_;
  const std::string& shown_;
  RangeChecks& context_;
  // Must stay declared before reading_: members are initialised in this order, and reading_ is
  // built from size_.
  std::size_t size_;
  ScriptReading reading_;
  // What has been reported so far, for this script alone, as the set lives no longer than the
  // check.
  std::set<std::pair<std::size_t, std::string>> reported_;
};

}  // namespace

void check_script(const ScriptBytes& script, const ShowContent& content,
                  const std::string& shown_name, RangeChecks& context) {
  // Without text size_ may be 0, and the size_ - 1 used for the last byte would wrap to a huge
  // index.
  if (script.bytes.empty()) return;
  ScriptCheck(script, content, shown_name, context).run();
}

}  // namespace mode13::authoring
