#include "script/script_reader.hpp"

#include <tuple>

#include "script/script_observer.hpp"

namespace mode13 {

namespace {

constexpr std::uint16_t kBeforeFirst = 0xFFFF;

constexpr bool ends_param(std::uint8_t c) {
  return c == ',' || c == ']';
}

constexpr bool is_digit(std::uint8_t c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// A script must hold "[END]" where it is read as a marker. One that does not would take the read
// index past the 7000 bytes of the ScriptText; instead the index wraps to the area's first byte,
// so nothing outside the area is ever read.
std::uint8_t next_script_char(ScriptReader& reader, const ScriptText& script) {
  std::uint16_t index = static_cast<std::uint16_t>(reader.read_index + 1);
  if (index >= kScriptSize) index = 0;
  reader.read_index = index;
  if (reader.reads_left > 0) --reader.reads_left;
  return script[index];
}

void rewind_script(ScriptReader& reader) {
  reader.read_index = kBeforeFirst;
}

// A parameter holds at most four characters in front of the one that ends it. Of a longer one the
// first four are kept and the rest is read and dropped up to the ending "," or "]", which takes
// the buffer's last byte: nothing is written past the ParamBuffer and the value stays 0-9999.
// A parameter still open when the processor's read allowance runs out (a script without "," and
// "]") ends where it stands, with a zero byte after its characters so that the parse stops there.
std::uint16_t read_param(ScriptReader& reader, const ScriptText& script) {
  ParamBuffer& buffer = reader.param_buffer;
  constexpr std::size_t kLast = std::tuple_size_v<ParamBuffer> - 1;
  buffer[0] = next_script_char(reader, script);  // the first character is taken whatever it is
  const std::uint16_t first = reader.read_index;
  std::size_t stored = 1;
  for (;;) {
    if (reader.reads_left == 0) {
      buffer[stored] = 0;
      break;
    }
    const std::uint8_t c = next_script_char(reader, script);
    if (ends_param(c)) {
      buffer[stored] = c;
      if (c == ']') --reader.read_index;  // 0 becomes 0xFFFF, which reads 0 again
      break;
    }
    if (stored < kLast) buffer[stored++] = c;
  }
  const std::uint16_t value = parse_decimal(buffer);
  if (ScriptObserver* observer = reader.observer) {
    // The character that ended the parameter: one past the read index when it is a "]".
    const auto end = static_cast<std::uint16_t>(reader.read_index + (buffer[stored] == ']'));
    observer->param_read(first, end, value);
  }
  return value;
}

std::uint16_t parse_decimal(const ParamBuffer& buffer) {
  unsigned value = 0;
  for (std::uint8_t c : buffer) {
    if (!is_digit(c)) break;
    value = value * 10 + (c - '0');
  }
  return static_cast<std::uint16_t>(value);
}

std::optional<std::size_t> find_letter(std::uint8_t c, const char* letters) {
  for (std::size_t i = 0; letters[i] != 0; ++i)
    if (static_cast<std::uint8_t>(letters[i]) == c) return i;
  return std::nullopt;
}

}  // namespace mode13
