/*
 * Writes chosen refreshes of a run to files and stops the run after the last. read_probe_request
 * sorts the frame list and removes duplicates, and refresh depends on that: it walks the list with
 * one index, next_, which poll reads to see when the work is done. A failed write is remembered in
 * failed_ and does not stop the remaining dumps.
 */
#include "host/windows/refresh_probe.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "host/files/frame_dump.hpp"
#include "machine/pc/software_pc.hpp"

namespace mode13::host {

namespace {

bool read_number(const char* text, std::uint64_t& out) {
  char* end = nullptr;
  out = std::strtoull(text, &end, 10);
  // strtoull alone would skip leading spaces and accept a sign, so the first character must be a
  // digit; the end check refuses "12x".
  return *text >= '0' && *text <= '9' && *end == 0;
}

}  // namespace

std::optional<ProbeRequest> read_probe_request(int argc, char** argv, std::string& error) {
  ProbeRequest r;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) {
      error = option + " needs a value";
      return std::nullopt;
    }
    const char* value = argv[++i];
    std::uint64_t n = 0;
    if (option == "--dump-dir") {
      r.dump_dir = value;
    } else if (option == "--dump-frames") {
      for (std::string rest = value; !rest.empty();) {
        const auto comma = rest.find(',');
        if (!read_number(rest.substr(0, comma).c_str(), n) || n == 0) {
          error = "--dump-frames takes frames 1 or more, separated by commas";
          return std::nullopt;
        }
        r.frames.push_back(n);
        rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
      }
    } else if (option == "--key-at-frame" && read_number(value, n)) {
      r.key_frames.push_back(n);
    } else if (option == "--speed" && read_number(value, n) && n >= 1 && n <= 100) {
      r.speed = static_cast<int>(n);
    } else {
      error = "cannot use " + option + " " + value;
      return std::nullopt;
    }
  }
  if (r.dump_dir.empty() || r.frames.empty()) {
    error = "--dump-dir and --dump-frames are needed";
    return std::nullopt;
  }
  std::sort(r.frames.begin(), r.frames.end());
  // "3,1,3" becomes 1, 3. A duplicate left in would hold next_ at a frame already past, and poll
  // would not stop the run.
  r.frames.erase(std::unique(r.frames.begin(), r.frames.end()), r.frames.end());
  return r;
}

void RefreshProbe::schedule_keys(SessionOptions& options) const {
  for (const std::uint64_t f : request_.key_frames)
    options.key_times.push_back(pc::retrace_start_ns(f));
}

bool RefreshProbe::refresh(std::uint64_t frame, const pc::VgaState& screen) {
  if (next_ >= request_.frames.size() || request_.frames[next_] != frame) return true;
  ++next_;
  char name[32];
  // Frame 70 gives /frame-000070.bin. Larger numbers widen the name; the 20 digits of the largest
  // 64-bit one fill the 32 bytes exactly, terminator included.
  std::snprintf(name, sizeof name, "/frame-%06llu.bin", static_cast<unsigned long long>(frame));
  const std::vector<std::uint8_t> dump = frame_dump(screen);
  std::FILE* f = std::fopen((request_.dump_dir + name).c_str(), "wb");
  if (!f || std::fwrite(dump.data(), 1, dump.size(), f) != dump.size()) failed_ = true;
  // Buffered bytes may reach the file only at fclose, so its result counts as well.
  if (f && std::fclose(f) != 0) failed_ = true;
  return true;
}

// The run ends once every listed refresh is written, with status 1 when one could not be.
void RefreshProbe::poll(DriverControl& control) {
  if (next_ >= request_.frames.size()) control.stop(failed_ ? 1 : 0);
}

}  // namespace mode13::host
