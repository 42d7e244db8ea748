#pragma once

// A watcher of the script reader, for tools that check a script by letting the show's own reader
// read it. The show itself runs without one: the reader then only tests a null pointer at each
// command and parameter, and reads, dispatches and shows exactly the same characters either way.
//
// Every position is a read index, the ScriptText byte the reader stands on. The reader tells the
// observer what it takes each character for, at the moment it does so; it never waits for the
// observer and keeps nothing of it.

#include <cstddef>
#include <cstdint>

namespace mode13 {

class ScriptObserver {
 public:
  virtual ~ScriptObserver() = default;

  // The "[" at `bracket` names the command at position `command` of group `group` of the command
  // tables (for group M, command 0); its separator was read at `separator`. Its operation runs
  // next.
  virtual void command_started(std::uint16_t bracket, std::size_t group, std::size_t command,
                               std::uint16_t separator) = 0;

  // The command being carried out read a parameter from `first` to `end`, the "," or "]" that
  // ended it (or the last character read, when the read allowance ran out first); `value` is what
  // read_param gave.
  virtual void param_read(std::uint16_t first, std::uint16_t end, std::uint16_t value) = 0;

  // The command's closing character was read and dropped at `at`.
  virtual void command_closed(std::uint16_t at) = 0;

  // The letter after the "[" at `bracket` is no group letter: the "[" is dropped and the letter
  // is the character shown.
  virtual void unknown_group(std::uint16_t bracket) = 0;

  // Group `group`, named after the "[" at `bracket`, has no command letter like the one at
  // `letter`: both letters are dropped.
  virtual void unknown_command(std::uint16_t bracket, std::size_t group, std::uint16_t letter) = 0;

  // The "[E" at `bracket` does not go on as "ND]": the characters before `differs` are dropped
  // and the one at `differs` is the character shown.
  virtual void broken_end_marker(std::uint16_t bracket, std::uint16_t differs) = 0;

  // The end marker "[END]" that begins at `bracket` was read.
  virtual void end_marker(std::uint16_t bracket) = 0;
};

}  // namespace mode13
