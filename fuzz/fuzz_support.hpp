#pragma once

// What the harnesses share: a check that ends the run as a finding, the show played in-process on
// the software PC with the least host work, and the input formats that carry a show folder and a
// show's parts.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "authoring/folder/folder_source.hpp"
#include "content/show_content.hpp"

namespace mode13::fuzz {

// A property the harness holds to: when it fails, the input is a finding (the run aborts with the
// message, and libFuzzer keeps the input).
void require(bool holds, std::string_view what);

// The input's bytes as text.
inline std::string_view text_of(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Plays `content` from the DOS prompt through its start-up, a key kKeyAfterEntry after the entry
// effect, its closing and its exit, on a software PC whose host takes nothing; a show still
// running at kShowTimeLimit of show time is stopped there. Requires that the show ends through
// its exit with code 0, or is stopped.
inline constexpr std::uint64_t kShowTimeLimitNs = 6'000'000'000;
inline constexpr std::uint64_t kKeyAfterEntryNs = 500'000'000;
void play_show(const ShowContent& content);

// A show folder in one input: show.toml's text, then any number of files, each after a line
// "%% NAME" that names it. The seeds are the project's folders written this way.
inline constexpr std::string_view kFileSeparator = "\n%% ";
authoring::MemoryFolder folder_of(std::string_view input);

// The built-in show with parts laid over it, in one input: kSettingsBytes of settings (the
// effects, the cycle table, the font table, the ramp sizes and the scroller's and band's settings
// and the music switch, in payload order), a 16-bit little-endian script length, the script's
// bytes, and the song area's first bytes. What the input does not reach keeps the built-in value.
inline constexpr std::size_t kSettingsBytes = 3 + 80 + 32 + 9 + 36;
void lay_over(std::span<const std::uint8_t> input, ShowContent& content);

}  // namespace mode13::fuzz
