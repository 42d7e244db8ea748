#include "host/web/refresh_dumps.hpp"

#include <algorithm>
#include <map>

#include "host/files/frame_dump.hpp"
#include "host/session/session.hpp"

namespace mode13::host {

namespace {

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> refresh_dumps(Show& show, std::span<const std::uint32_t> frames,
                                        std::span<const pc::Nanos> key_times) {
  if (frames.empty()) return {};
  const std::uint32_t last = *std::max_element(frames.begin(), frames.end());
  SessionOptions options;
  options.key_times.assign(key_times.begin(), key_times.end());
  options.stop_after = pc::retrace_start_ns(last);  // refresh `last` is handed over at its start
  options.final_screen = {.until_frame = last};     // the monitor keeps the final screen
  options.show_output = ShowOutput::dropped;
  std::map<std::uint64_t, std::vector<std::uint8_t>> dumps;
  for (const std::uint32_t f : frames) dumps[f];
  Session session(options);
  session.start(show);
  while (const auto refresh = session.next_refresh()) {
    const auto at = dumps.find(refresh->frame);
    if (at != dumps.end()) at->second = frame_dump(*refresh->screen);
  }

  std::vector<std::uint8_t> out;
  for (const std::uint32_t f : frames) {
    const std::vector<std::uint8_t>& dump = dumps.at(f);
    put_u32(out, f);
    put_u32(out, static_cast<std::uint32_t>(dump.size()));
    out.insert(out.end(), dump.begin(), dump.end());
  }
  return out;
}

}  // namespace mode13::host
