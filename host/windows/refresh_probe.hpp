#pragma once

// The Windows player's test variant: the same player, whose command line also lists refreshes
// to write as frame dumps and the refreshes at which a Space keystroke enters the keyboard, so
// that a test can compare its frames with the software PC's of `mode13 run --headless` byte for
// byte:
//
//   intro-windows-test.exe --dump-dir DIR --dump-frames LIST [--key-at-frame N]... [--speed N]
//
// Refresh F goes to DIR/frame-FFFFFF.bin in the format of mode13 run --dump-dir, and once the last
// listed refresh is written the run ends with status 0. With --speed the show plays N times as
// fast as the wall clock.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/realtime/driver_parts.hpp"
#include "host/session/session.hpp"

namespace mode13::host {

struct ProbeRequest {
  std::string dump_dir;
  std::vector<std::uint64_t> frames;  // ascending
  std::vector<std::uint64_t> key_frames;
  int speed = 1;
};

// The request on the command line; nullopt, with `error` saying why, when it is malformed.
std::optional<ProbeRequest> read_probe_request(int argc, char** argv, std::string& error);

class RefreshProbe final : public View, public Input {
 public:
  explicit RefreshProbe(ProbeRequest request) : request_(std::move(request)) {}

  // The request's keys, in the session's options.
  void schedule_keys(SessionOptions& options) const;

  bool refresh(std::uint64_t frame, const pc::VgaState& screen) override;
  void poll(DriverControl& control) override;

 private:
  ProbeRequest request_;
  std::size_t next_ = 0;  // the next of request_.frames to write
  bool failed_ = false;
};

}  // namespace mode13::host
