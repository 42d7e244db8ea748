// The show in the controlling terminal, paced by the real clock.

#include <cstdio>
#include <string>

#include "content/cp437.hpp"
#include "content/utf8.hpp"
#include "host/realtime/interactive_run.hpp"
#include "host/realtime/pacer.hpp"
#include "host/realtime/stop_signals.hpp"
#include "host/session/session.hpp"
#include "host/terminal/terminal_picture.hpp"
#include "host/terminal/tty.hpp"
#include "host/terminal/tty_keys.hpp"
#include "machine/pc/software_pc.hpp"

namespace mode13::host {

namespace {

// Exit status of a run the viewer interrupted (Ctrl+C), or that a signal ended: 128 + signal.
constexpr int kInterruptedStatus = 128 + SIGINT;

class TerminalHost final : public pc::PcHost {
 public:
  TerminalHost(Tty& tty, StopSignals& signals) : tty_(tty), signals_(signals) {}

  void attach(pc::SoftwarePc& pc) { pc_ = &pc; }
  void start() {
    size_ = tty_.size();
    pacer_.start();
  }
  int stop_status() const { return stop_status_; }
  const std::string& output() const { return stdout_; }

  void approach(pc::Nanos t) override {
    pacer_.wait_until(t);
    const StopSignals::Pending pending = signals_.poll();
    if (pending.stop) stop(128 + pending.stop);
    if (pending.resized) {
      size_ = tty_.size();
      picture_.invalidate();
    }
    const TtyInput input = decode_tty_input(tty_.read_available());
    if (input.interrupt) stop(kInterruptedStatus);
    for (const Keystroke& key : input.keys) pc_->press_key(key);
  }

  // Every second refresh is drawn (35 a second), and only the cells that changed are sent, so
  // the picture keeps up over a slow connection.
  void refresh(std::uint64_t frame, const pc::VgaState& screen) override {
    if (frame % 2 != 0 || stop_status_) return;
    if (!tty_.write(picture_.update(screen, frame, size_))) stop(1);
  }

  // The show's standard output waits until the terminal is the viewer's again.
  void standard_output(std::uint8_t byte) override { stdout_.push_back(static_cast<char>(byte)); }

 private:
  void stop(int status) {
    if (!stop_status_) stop_status_ = status;
    pc_->request_stop();
  }

  Tty& tty_;
  StopSignals& signals_;
  pc::SoftwarePc* pc_ = nullptr;
  Pacer pacer_;
  Tty::Size size_;
  TerminalPicture picture_;
  int stop_status_ = 0;
  std::string stdout_;
};

// The final text screen as UTF-8 lines, trailing blanks and trailing blank rows left out.
std::string text_screen_lines(const pc::VgaState& vga) {
  std::string out;
  std::size_t kept = 0;
  for (int row = 0; row < pc::kTextRows; ++row) {
    std::string line;
    std::size_t used = 0;
    for (int col = 0; col < pc::kTextColumns; ++col) {
      const std::uint8_t ch = vga.text_cells[2 * (row * pc::kTextColumns + col)];
      append_utf8(line, ch == 0x00 || ch == 0xFF ? U' ' : cp437_to_unicode[ch]);
      if (ch != ' ' && ch != 0x00 && ch != 0xFF) used = line.size();
    }
    line.resize(used);
    out += line;
    out += '\n';
    if (used) kept = out.size();
  }
  out.resize(kept);
  return out;
}

}  // namespace

int run_in_terminal(Show& show, const InteractiveOptions& options) {
  StopSignals signals(true);
  Tty tty;
  Session session(options);
  TerminalHost host(tty, signals);
  pc::SoftwarePc pc(&host, session.trace());
  host.attach(pc);
  session.set_up(pc);
  tty.take_over();
  host.start();
  const pc::RunOutcome outcome = session.play(pc, show);
  tty.restore();
  session.finish();

  // The final text screen stays readable on the terminal's main screen, as on the DOS screen.
  if (outcome.end == pc::RunOutcome::End::exited && pc.vga().mode == pc::VideoMode::text)
    tty.write(text_screen_lines(pc.vga()));
  std::fwrite(host.output().data(), 1, host.output().size(), stdout);
  std::fflush(stdout);
  if (host.stop_status()) return host.stop_status();
  return session.status(outcome);
}

}  // namespace mode13::host
