#include "script/command_processor.hpp"

#include "script/command_tables.hpp"
#include "script/script_observer.hpp"
#include "script/script_reader.hpp"

namespace mode13 {

namespace {

// Reads the rest of the "[E" at `bracket`: "ND]" makes the end marker; the first
// character that differs is shown and the ones read before it are dropped.
ScriptChar read_end_marker(ScriptReader& reader, const ScriptText& script, std::uint16_t bracket) {
  for (const std::uint8_t expected : {'N', 'D', ']'}) {
    const std::uint8_t c = next_script_char(reader, script);
    if (c != expected) {
      if (reader.observer) reader.observer->broken_end_marker(bracket, reader.read_index);
      return {c, false};
    }
  }
  if (reader.observer) reader.observer->end_marker(bracket);
  return {0, true};
}

// Runs the command that the group at position `group_index` of the tables names with the letter
// `e` read after the group letter. `bracket`, where the "[" stood, is only for the observer.
void run_command(const CommandContext& context, std::size_t group_index, std::uint8_t e,
                 std::uint16_t bracket) {
  const CommandGroup& group = kCommandGroups[group_index];
  ScriptReader& reader = context.reader;
  const ScriptText& script = context.content.script;
  std::size_t command = 0;
  if (group.letters != nullptr) {
    const auto found = find_letter(e, group.letters);
    if (!found) {
      // Both letters are dropped; the rest of the bracket is text.
      if (reader.observer)
        reader.observer->unknown_command(bracket, group_index, reader.read_index);
      return;
    }
    command = *found;
    next_script_char(reader, script);  // the separator, not looked at
  }
  // For group M, which has no command letter, e was the separator.
  if (reader.observer)
    reader.observer->command_started(bracket, group_index, command, reader.read_index);
  group.operations[command](context);
  next_script_char(reader, script);  // the closing character, "]" in a well-formed command
  if (reader.observer) reader.observer->command_closed(reader.read_index);
}

}  // namespace

// Within one call the processor reads at most as many characters as the script area holds. A
// script that reaches its end marker never needs more; one that has no reachable end marker and
// no character to show between its commands (nothing but commands all the way round) would hold
// the frame for ever, so after that many reads the processor stops and shows a space instead.
ScriptChar process_commands(const CommandContext& context, std::uint8_t c) {
  ScriptReader& reader = context.reader;
  const ScriptText& script = context.content.script;
  reader.reads_left = kScriptSize;
  for (;;) {
    if (c != '[') return {c, false};
    if (reader.reads_left == 0) return {' ', false};
    const std::uint16_t bracket = reader.read_index;
    const std::uint8_t d = next_script_char(reader, script);
    if (d == '[') return {'[', false};  // "[[" shows one "["
    if (d == 'E') return read_end_marker(reader, script, bracket);
    const auto group = find_letter(d, kGroupLetters);
    if (!group) {
      // The "[" is dropped and d is shown.
      if (reader.observer) reader.observer->unknown_group(bracket);
      return {d, false};
    }
    const std::uint8_t e = next_script_char(reader, script);
    run_command(context, *group, e, bracket);
    c = next_script_char(reader, script);
  }
}

}  // namespace mode13
