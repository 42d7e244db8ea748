#pragma once

// The software PC's side of a comparison with the DOS player: the show played on the software PC
// as `mode13 run --headless` plays it, and the adapter's state taken after chosen show frames.
//
// A show frame is one pass of the main loop; the main loop polls the keyboard after every pass,
// so the n-th poll follows show frame n on every machine. That count is all the two machines have
// in common. On the software PC every show frame takes exactly one refresh: its cycling step
// waits for a retrace start, its band copy meets the same retrace, and it ends long before the
// next. So the state after show frame n is what the next refresh shows: refresh R0 + n, where R0
// is the refresh before the first frame, fixed by how long the opening and the entry took. On a
// real PC (DOSBox) R0 differs: the opening's and the entry's waits for the timer tick begin at
// another phase of the tick against the retrace. And a show frame takes one refresh there or two,
// as the machine's speed has it (bench/dos_pace.cpp). The DOS test variant therefore dumps right
// after the n-th poll, and this run takes the first refresh after it.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "machine/pc/trace.hpp"
#include "show/show.hpp"

namespace mode13::testing {

// The adapter's three built-in fonts, as the DOS test variant writes them to FONTS.BIN: the 8x8,
// the 8x14 and the 8x16 font of 256 glyphs each, one after the other.
struct BiosFonts {
  std::vector<std::uint8_t> bytes;
  static constexpr std::size_t kSize = 256 * (8 + 14 + 16);
  std::span<const std::uint8_t> font(std::uint8_t selector) const;  // 3, 2 or 6
};

struct ShowFrameDump {
  std::uint32_t show_frame = 0;
  std::uint64_t refresh = 0;       // the software PC's refresh that showed it
  std::vector<std::uint8_t> dump;  // in the format of mode13 run --dump-dir
};

// Plays `content` up to the last of `show_frames` (ascending) and gives the state after each. With
// `fonts`, the adapter's BIOS gives those fonts instead of the software PC's own. Every trace
// event goes to `trace` when it is given.
std::vector<ShowFrameDump> play_to_show_frames(const ShowContent& content,
                                               std::span<const std::uint32_t> show_frames,
                                               const BiosFonts* fonts = nullptr,
                                               std::vector<pc::TraceEvent>* trace = nullptr);

}  // namespace mode13::testing
