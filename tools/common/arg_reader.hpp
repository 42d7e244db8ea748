#pragma once

// Reading a command's arguments: options with their values (--name VALUE or --name=VALUE) and
// plain words, with one-line errors that name the option.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "machine/pc/timing.hpp"

namespace mode13::tools {

// A command line that cannot be used; what() says why in one line.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ArgReader {
 public:
  explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}

  // Moves to the next argument; false when there is none.
  bool next();

  // The argument: an option's name (without any =VALUE), or the word itself.
  const std::string& arg() const { return arg_; }
  bool is_option() const { return arg_.size() > 1 && arg_[0] == '-'; }

  // The current option's value; throws UsageError when it has none.
  std::string value();
  // The value as a number of seconds, exactly in nanoseconds.
  pc::Nanos seconds();
  // The value as a whole number within [min, max]; `what` names it in the error.
  std::uint64_t count(std::uint64_t min, std::uint64_t max, const char* what);

  // Takes --key-at-frame N and --key-at-second S into `keys` (as show times); false for any
  // other argument.
  bool key_option(std::vector<pc::Nanos>& keys);

  [[noreturn]] void unknown() const;

 private:
  const std::vector<std::string>& args_;
  std::size_t next_ = 0;
  std::string arg_;
  std::optional<std::string> inline_value_;
};

}  // namespace mode13::tools
