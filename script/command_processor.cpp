#include "script/command_processor.hpp"

#include "script/command_tables.hpp"
#include "script/script_reader.hpp"

namespace mode13 {

namespace {

// Reads the rest of a "[E": "ND]" makes the end marker; the first character that differs is shown
// and the ones read before it are dropped.
ScriptChar read_end_marker(Show& show) {
  for (const std::uint8_t expected : {'N', 'D', ']'}) {
    const std::uint8_t c = next_script_char(show);
    if (c != expected) return {c, false};
  }
  return {0, true};
}

// Runs the command that group `group` names with the letter `e` read after the group letter.
void run_command(Show& show, const CommandGroup& group, std::uint8_t e) {
  if (group.letters == nullptr) {
    // Group M has no command letter: e was its separator.
    group.operations[0](show);
  } else {
    const auto command = find_letter(e, group.letters);
    if (!command) return;    // both letters are dropped; the rest of the bracket is text
    next_script_char(show);  // the separator, not looked at
    group.operations[*command](show);
  }
  next_script_char(show);  // the closing character, "]" in a well-formed command
}

}  // namespace

// Within one call the processor reads at most as many characters as the script area holds. A
// script that reaches its end marker never needs more; one that has no reachable end marker and
// no character to show between its commands (nothing but commands all the way round) would hold
// the frame for ever, so after that many reads the processor stops and shows a space instead.
ScriptChar process_commands(Show& show, std::uint8_t c) {
  show.script_reader.reads_left = kScriptSize;
  for (;;) {
    if (c != '[') return {c, false};
    if (show.script_reader.reads_left == 0) return {' ', false};
    const std::uint8_t d = next_script_char(show);
    if (d == '[') return {'[', false};  // "[[" shows one "["
    if (d == 'E') return read_end_marker(show);
    const auto group = find_letter(d, kGroupLetters);
    if (!group) return {d, false};  // the "[" is dropped and d is shown
    const std::uint8_t e = next_script_char(show);
    run_command(show, kCommandGroups[*group], e);
    c = next_script_char(show);
  }
}

}  // namespace mode13
