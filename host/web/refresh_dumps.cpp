/*
 * Checks both text lists in full before a show runs, then plays the show in a session of its own
 * and packs the chosen refreshes into one byte buffer. read_dump_request throws at the first fault
 * it finds, so a caller has either a complete request or none. refresh_dumps takes its stopping
 * point from the last refresh listed in that request.
 */
#include "host/web/refresh_dumps.hpp"

#include <stdexcept>
#include <string>

#include "host/files/frame_dump.hpp"
#include "host/session/session.hpp"

namespace mode13::host {

namespace {

// Low byte first whatever the host's byte order: 0x0102 goes out as 02 01 00 00.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::invalid_argument refused(std::string_view list, std::string_view frames,
                              const std::string& why) {
  return std::invalid_argument(std::string(list) + " '" + std::string(frames) + "': " + why);
}

}  // namespace

DumpRequest read_dump_request(std::string_view frames, std::string_view key_frames) {
  std::string error;
  auto list = FrameList::parse(frames, error);
  if (!list) throw refused("frames", frames, error);
  const std::string stop = std::to_string(kHeadlessTimeLimit / pc::kNanosPerSecond);
  if (std::string past = list->past(kHeadlessTimeLimit, stop); !past.empty())
    throw refused("frames", frames, past);
  if (list->count() > DumpRequest::kMostFrames)
    throw refused("frames", frames,
                  std::to_string(list->count()) + " refreshes asked for, at most " +
                      std::to_string(DumpRequest::kMostFrames) + " at a time");
  DumpRequest request{std::move(*list), {}};
  // For "1,5" the first pass takes "1" and moves to 2; the second finds no comma, takes "5" up to
  // the end and moves to 4, which ends the loop. An empty list never enters it.
  for (std::size_t at = 0; at < key_frames.size();) {
    const std::size_t comma = std::min(key_frames.find(',', at), key_frames.size());
    const std::string_view item = key_frames.substr(at, comma - at);
    const auto frame = FrameList::parse_frame(item);
    if (!frame)
      throw refused("key frames", key_frames,
                    "'" + std::string(item) + "' is not a frame number (1 or more)");
    request.key_times.push_back(pc::retrace_start_ns(*frame));
    at = comma + 1;
    // Without this, "5," would leave the loop at the end of the text and pass as "5".
    if (comma + 1 == key_frames.size())
      throw refused("key frames", key_frames, "the list ends in a comma");
  }
  return request;
}

std::vector<std::uint8_t> refresh_dumps(Show& show, const DumpRequest& request) {
  const std::uint64_t last = request.frames.last();
  SessionOptions options;
  options.key_times = request.key_times;
  options.stop_after = pc::retrace_start_ns(last);  // refresh `last` is handed over at its start
  options.final_screen = {.until_frame = last};     // the monitor keeps the final screen
  options.show_output = ShowOutput::dropped;
  Session session(options);
  session.start(show);
  std::vector<std::uint8_t> out;
  while (const auto refresh = session.next_refresh()) {
    // Refreshes that are not listed are still played, but leave no record.
    if (!request.frames.contains(refresh->frame)) continue;
    const std::vector<std::uint8_t> dump = frame_dump(*refresh->screen);
    put_u32(out, static_cast<std::uint32_t>(refresh->frame));
    put_u32(out, static_cast<std::uint32_t>(dump.size()));
    out.insert(out.end(), dump.begin(), dump.end());
  }
  return out;
}

}  // namespace mode13::host
