/*
 * Plays a show on the software PC and dumps the adapter's state after chosen show frames. One
 * object stands between the show and that PC as both its video adapter and its machine services:
 * calls are passed on, while keyboard polls are counted and calls that change the display are
 * noted. A poll whose number is on the list arms a dump, and the stepping loop takes it at the
 * next refresh. The number of dumps taken so far also serves as the index of the next frame
 * wanted, so the list has to be strictly ascending.
 */
#include "machine/dos/reference_run.hpp"

#include <memory>
#include <stdexcept>
#include <string>

#include "host/pictures/frame_files.hpp"
#include "machine/pc/software_pc.hpp"
#include "show/show_entry.hpp"

namespace mode13::testing {

// The fonts lie back to back: 8x8 at byte 0 (2048 bytes), 8x14 at 2048 (3584 bytes), 8x16 at 5632
// (4096 bytes), 9728 in all. The bytes must number kSize before this is called, since subspan does
// not check its range.
std::span<const std::uint8_t> BiosFonts::font(std::uint8_t selector) const {
  const std::span<const std::uint8_t> all(bytes);
  switch (selector) {
    case 3:
      return all.subspan(0, 256 * 8);
    case 2:
      return all.subspan(256 * 8, 256 * 14);
    default:
      return all.subspan(256 * (8 + 14), 256 * 16);
  }
}

namespace {

// The software PC as the show sees it, but for the count of keyboard polls that marks the show
// frames, and the BIOS fonts when others are given.
class ReferencePc final : public VideoAdapter, public MachineServices {
 public:
  ReferencePc(std::span<const std::uint32_t> show_frames, const BiosFonts* fonts,
              std::vector<pc::TraceEvent>* trace)
      : show_frames_(show_frames), fonts_(fonts), trace_(trace) {
    pc_.keep_trace(trace != nullptr);
  }

  // Steps the show refresh by refresh until the state after the last show frame is taken.
  std::vector<ShowFrameDump> play(Show& show) {
    // Has to precede the start, because run_show reaches the PC through these two pointers.
    show.video = this;
    show.services = this;
    // With no frames listed nothing is started, the loop is skipped and the result is empty.
    if (!show_frames_.empty()) pc_.start([&] { run_show(show); });
    while (dumps_.size() < show_frames_.size() && pc_.program() == pc::ProgramState::running) {
      const pc::Pause pause = pc_.step();
      // Collected before the dump, so the caller's trace already holds this step's events if
      // take() throws.
      take_trace();
      if (pause == pc::Pause::refresh) take(pc_.last_refresh());
    }
    pc_.stop();
    take_trace();
    // With frames 60 and 300 and a show that ends after 60, one dump exists, so index 1 names
    // frame 300.
    if (dumps_.size() != show_frames_.size())
      throw std::runtime_error("the show ended before show frame " +
                               std::to_string(show_frames_[dumps_.size()]));
    return std::move(dumps_);
  }

  // The refresh after poll n shows the state after show frame n, provided the adapter has not
  // been touched since the poll.
  void take(const pc::Refresh& refresh) {
    if (!waiting_) return;
    if (touched_) throw std::logic_error("the adapter changed between a poll and the next refresh");
    dumps_.push_back(
        {show_frames_[dumps_.size()], refresh.frame, host::frame_dump(*refresh.screen)});
    waiting_ = false;
  }

  void take_trace() {
    if (!trace_) return;
    // The whole buffer is appended after each step, which relies on the call replacing its old
    // contents.
    pc_.take_trace(step_events_);
    trace_->insert(trace_->end(), step_events_.begin(), step_events_.end());
  }

  // VideoAdapter
  void set_graphics_mode() override {
    touch();
    pc_.set_graphics_mode();
  }
  void set_text_mode() override {
    touch();
    pc_.set_text_mode();
  }
  void write_frame_buffer(std::size_t offset, std::span<const std::uint8_t> bytes) override {
    touch();
    pc_.write_frame_buffer(offset, bytes);
  }
  void dac_write(std::uint8_t first, std::uint16_t count,
                 std::span<const std::uint8_t> rgb) override {
    touch();
    pc_.dac_write(first, count, rgb);
  }
  void dac_read(std::uint8_t first, std::uint16_t count, std::span<std::uint8_t> out) override {
    pc_.dac_read(first, count, out);
  }
  void wait_retrace() override { pc_.wait_retrace(); }
  void screen_off() override {
    touch();
    pc_.screen_off();
  }
  void screen_on() override {
    touch();
    pc_.screen_on();
  }
  void read_char_generator(std::span<std::uint8_t, kCharGeneratorSize> out) override {
    pc_.read_char_generator(out);
  }
  void write_char_generator(std::span<const std::uint8_t, kCharGeneratorSize> in) override {
    touch();
    pc_.write_char_generator(in);
  }
  void write_text_cells(std::size_t offset, std::span<const std::uint8_t> bytes) override {
    touch();
    pc_.write_text_cells(offset, bytes);
  }
  std::span<const std::uint8_t> rom_font(std::uint8_t selector) override {
    // Other selectors go to the software PC even when fonts are given, as font() would answer them
    // with the 8x16 font.
    const bool whole_font = selector == 2 || selector == 3 || selector == 6;
    return fonts_ && whole_font ? fonts_->font(selector) : pc_.rom_font(selector);
  }

  // MachineServices
  std::uint32_t read_ticks() override { return pc_.read_ticks(); }
  std::uint32_t wait_tick_change(std::uint32_t seen) override { return pc_.wait_tick_change(seen); }
  TickHandler install_tick_handler(TickHandler handler) override {
    return pc_.install_tick_handler(handler);
  }
  void restore_tick_handler(TickHandler previous) override { pc_.restore_tick_handler(previous); }
  void speaker_set_divisor(std::uint16_t frequency_hz) override {
    pc_.speaker_set_divisor(frequency_hz);
  }
  void speaker_on() override { pc_.speaker_on(); }
  void speaker_off() override { pc_.speaker_off(); }
  bool key_available() override {
    ++polls_;
    // Polls count from 1, so a listed 0 or a repeated number would never match and would block the
    // frames after it.
    if (dumps_.size() < show_frames_.size() && show_frames_[dumps_.size()] == polls_) {
      waiting_ = true;
      // Forgets the changes made while drawing this frame; only those between the poll and the
      // refresh matter.
      touched_ = false;
    }
    return pc_.key_available();
  }
  Keystroke read_key() override { return pc_.read_key(); }
  void write_char(std::uint8_t c) override { pc_.write_char(c); }
  [[noreturn]] void exit_process(std::uint8_t code) override { pc_.exit_process(code); }

 private:
  void touch() { touched_ = true; }

  // Refers to the caller's list, which must outlive this object.
  std::span<const std::uint32_t> show_frames_;
  const BiosFonts* fonts_;
  std::vector<pc::TraceEvent>* trace_;
  std::vector<pc::TraceEvent> step_events_;
  pc::SoftwarePc pc_;
  std::vector<ShowFrameDump> dumps_;
  std::uint32_t polls_ = 0;
  bool waiting_ = false;
  bool touched_ = false;
};

}  // namespace

std::vector<ShowFrameDump> play_to_show_frames(const ShowContent& content,
                                               std::span<const std::uint32_t> show_frames,
                                               const BiosFonts* fonts,
                                               std::vector<pc::TraceEvent>* trace) {
  // Declared before the PC and so destroyed after it, since the started program holds a reference
  // to the show.
  auto show = std::make_unique<Show>();
  show->content = content;
  ReferencePc pc(show_frames, fonts, trace);
  return pc.play(*show);
}

}  // namespace mode13::testing
