#include "authoring/script/script_reading.hpp"

#include <memory>

#include "authoring/script/null_machine.hpp"
#include "script/command_processor.hpp"
#include "script/command_tables.hpp"
#include "script/script_observer.hpp"
#include "script/script_reader.hpp"
#include "show/show.hpp"
#include "show/show_entry.hpp"

namespace mode13::authoring {

namespace {

constexpr int kPasses = 2;

// Keeps what the reader reports. Reading moves forward through the text one byte at a time (a
// "]" that ends a parameter is read a second time, at the same place), so a report of a place
// behind the last one, or of one past the text, means that the reader has left the text: it read
// on into the zero bytes behind it, or round to the area's first byte. From then on nothing more
// is kept.
class Recorder final : public ScriptObserver {
 public:
  Recorder(const Show& show, std::size_t text_size, ScriptReading& out)
      : show_(show), text_size_(text_size), out_(out) {
    out_.uses.assign(text_size, {});
  }

  bool past_text() const { return past_text_; }
  std::optional<std::uint16_t> end() const { return end_; }

  // One call of the command processor begins.
  void start_run(int pass) {
    pass_ = pass;
    ++run_;
    end_.reset();
    broken_differs_.reset();
  }

  // The script starts again from its first byte.
  void rewind() { frontier_ = 0; }

  // The character that the command processor returned for showing stands at `at`: it is always
  // the last one read. A "[" is returned only for a "[[" or by a "[E" that goes on with it.
  void shown(std::uint16_t at) {
    if (!reached(at, at)) return;
    if (show_.content.script[at] == '[' && broken_differs_ != at && at > 0) {
      mark(at - 1, at, {ByteRole::bracket_pair});
    } else {
      mark(at, at, {ByteRole::shown});
    }
  }

  void command_started(std::uint16_t bracket, std::size_t group, std::size_t command,
                       std::uint16_t separator) override {
    if (!reached(bracket, separator)) return;
    ReadCommand c;
    c.group = group;
    c.command = command;
    c.bracket = bracket;
    c.separator = separator;
    c.run = run_;
    c.pass = pass_;
    out_.commands.push_back(c);
    open_ = true;
    mark(bracket, separator, {ByteRole::command, current()});
  }

  void param_read(std::uint16_t first, std::uint16_t end, std::uint16_t value) override {
    if (!open_ || !reached(first, end)) return;
    auto& params = out_.commands.back().params;
    params.push_back({first, end, value});
    mark(first, end, {ByteRole::parameter, current(), static_cast<int>(params.size()) - 1});
  }

  void command_closed(std::uint16_t at) override {
    if (!open_ || !reached(at, at)) return;
    ReadCommand& c = out_.commands.back();
    c.closing = at;
    const ShowContent& content = show_.content;
    c.after = {content.glyph_top, content.glyph_height, content.band.clip_left,
               content.band.clip_right};
    open_ = false;
    mark(at, at, {ByteRole::closing, current()});
  }

  void unknown_group(std::uint16_t bracket) override {
    if (!reached(bracket, bracket)) return;
    if (pass_ == 0) out_.unknown_groups.push_back(bracket);
    mark(bracket, bracket, {ByteRole::dropped});
  }

  void unknown_command(std::uint16_t bracket, std::size_t group, std::uint16_t letter) override {
    if (!reached(bracket, letter)) return;
    if (pass_ == 0) out_.unknown_commands.push_back({bracket, group, letter});
    mark(bracket, letter, {ByteRole::dropped});
  }

  void broken_end_marker(std::uint16_t bracket, std::uint16_t differs) override {
    if (!reached(bracket, differs)) return;
    if (pass_ == 0) out_.broken_end_markers.push_back({bracket, differs});
    broken_differs_ = differs;
    if (differs > bracket) mark(bracket, differs - 1, {ByteRole::dropped});
  }

  void end_marker(std::uint16_t bracket) override {
    if (!reached(bracket, bracket + 4)) return;
    end_ = bracket;
    mark(bracket, bracket + 4, {ByteRole::end_marker});
  }

 private:
  int current() const { return static_cast<int>(out_.commands.size()) - 1; }

  // False, and nothing more is kept, once a report lies outside the text or behind the reading.
  bool reached(std::size_t from, std::size_t to) {
    if (past_text_ || to >= text_size_ || to < from || from < frontier_) past_text_ = true;
    if (past_text_) return false;
    frontier_ = to;
    return true;
  }

  // Only the first reading gives the bytes their roles; a later role of the same byte (the "]"
  // that ends a parameter, read again) replaces an earlier one.
  void mark(std::size_t from, std::size_t to, ByteUse use) {
    if (pass_ != 0) return;
    for (std::size_t i = from; i <= to; ++i) out_.uses[i] = use;
  }

  const Show& show_;
  std::size_t text_size_;
  ScriptReading& out_;
  int pass_ = 0;
  int run_ = -1;
  std::size_t frontier_ = 0;
  bool past_text_ = false;
  bool open_ = false;
  std::optional<std::uint16_t> end_;
  std::optional<std::uint16_t> broken_differs_;
};

}  // namespace

std::string command_name(std::size_t group, std::size_t command) {
  return command_letters(group, command).data();
}

ScriptReading read_as_the_show(const ShowContent& content, std::size_t text_size) {
  ScriptReading out;
  auto show = std::make_unique<Show>();
  show->content = content;
  NullMachine machine;
  show->video = &machine;
  show->services = &machine;
  run_start_up(*show);  // the settings as the first frame finds them

  Recorder recorder(*show, text_size, out);
  show->script_reader.observer = &recorder;
  for (int pass = 0; pass < kPasses; ++pass) {
    // Every call reads at least one byte, so one more call than the text has bytes leaves it.
    for (std::size_t call = 0; call <= text_size; ++call) {
      recorder.start_run(pass);
      const ScriptChar next = process_commands(
          show->command_context(), next_script_char(show->script_reader, show->content.script));
      if (recorder.past_text()) break;
      if (next.end) break;
      recorder.shown(show->script_reader.read_index);
    }
    if (recorder.past_text() || !recorder.end()) break;
    if (pass == 0) out.end = recorder.end();
    rewind_script(show->script_reader);
    // The second reading starts where the show starts it again: at the first byte.
    recorder.rewind();
  }
  return out;
}

}  // namespace mode13::authoring
