/*
 * Plays the show on a software PC, captures a dump of each requested refresh as it is handed over,
 * and packs the dumps into one byte vector. The collector finds dumps by frame number, so they can
 * be packed in the caller's order after the run.
 */
#include "host/web/refresh_dumps.hpp"

#include <algorithm>
#include <map>

#include "host/output/frame_dump.hpp"
#include "host/session/session.hpp"
#include "machine/pc/software_pc.hpp"

namespace mode13::host {

namespace {

class DumpCollector final : public pc::PcHost {
 public:
  explicit DumpCollector(std::span<const std::uint32_t> frames) {
    // Indexing creates an empty entry per wanted frame, which is how refresh() knows what to keep.
    // Repeated numbers share one entry, and a frame that never arrives is packed with length 0.
    for (const std::uint32_t f : frames) dumps_[f];
  }

  void refresh(std::uint64_t frame, const pc::VgaState& screen) override {
    const auto at = dumps_.find(frame);
    if (at != dumps_.end()) at->second = frame_dump(screen);
  }

  const std::vector<std::uint8_t>& dump(std::uint32_t frame) const { return dumps_.at(frame); }

 private:
  std::map<std::uint64_t, std::vector<std::uint8_t>> dumps_;
};

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  // Lowest byte first: 0x0102 goes out as 02 01 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> refresh_dumps(Show& show, std::span<const std::uint32_t> frames,
                                        std::span<const pc::Nanos> key_times) {
  if (frames.empty()) return {};
  // The list may be unsorted: {70, 10} plays up to refresh 70.
  const std::uint32_t last = *std::max_element(frames.begin(), frames.end());
  SessionOptions options;
  options.key_times.assign(key_times.begin(), key_times.end());
  options.stop_after = pc::retrace_start_ns(last);  // refresh `last` is handed over at its start
  Session session(options);
  DumpCollector collector(frames);
  pc::SoftwarePc pc(&collector, nullptr);
  session.set_up(pc);
  const pc::RunOutcome outcome = Session::play(pc, show);
  // The monitor keeps the final screen: listed refreshes after the exit show it.
  if (outcome.end == pc::RunOutcome::End::exited) pc.idle_until(pc::retrace_start_ns(last));

  std::vector<std::uint8_t> out;
  for (const std::uint32_t f : frames) {
    const std::vector<std::uint8_t>& dump = collector.dump(f);
    put_u32(out, f);
    put_u32(out, static_cast<std::uint32_t>(dump.size()));
    out.insert(out.end(), dump.begin(), dump.end());
  }
  return out;
}

}  // namespace mode13::host
