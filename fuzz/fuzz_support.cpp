/*
 * Turns a fuzzer's raw bytes into a folder in memory or into changes to a show's content, and
 * plays a show to its end on a simulated PC. A property that fails prints its message and aborts
 * the process. Both input parsers accept input of any length and use as much as is there.
 */
#include "fuzz/fuzz_support.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "content/payload_fields.hpp"
#include "machine/pc/software_pc.hpp"
#include "show/show.hpp"
#include "show/show_entry.hpp"

namespace mode13::fuzz {

void require(bool holds, std::string_view what) {
  if (holds) return;
  // The precision bounds the print, as a string_view need not end in a zero byte.
  std::fprintf(stderr, "fuzz: property does not hold: %.*s\n", static_cast<int>(what.size()),
               what.data());
  std::abort();
}

void play_show(const ShowContent& content) {
  auto show = std::make_unique<Show>();
  show->content = content;
  pc::SoftwarePc pc;  // no host: no frames, no sound, no output taken
  show->video = &pc;
  show->services = &pc;
  const pc::RunOutcome outcome = pc.run(
      [&] {
        run_start_up(*show);
        // The key's time counts from the end of start-up, so it has to be scheduled between these
        // two calls.
        pc.schedule_key(pc.now() + kKeyAfterEntryNs, pc::kSpaceKey);
        run_main_loop(*show);
        run_closing(*show);
        run_shutdown(*show);
      },
      kShowTimeLimitNs);
  require(outcome.end == pc::RunOutcome::End::stopped || outcome.exit_code == 0,
          "the show ends with exit code 0");
  require(pc.now() <= kShowTimeLimitNs, "the show is stopped at its time limit");
}

authoring::MemoryFolder folder_of(std::string_view input) {
  authoring::MemoryFolder folder("show");
  std::size_t end = input.find(kFileSeparator);
  folder.add("show.toml", input.substr(0, end));
  while (end != std::string_view::npos) {
    const std::size_t name_at = end + kFileSeparator.size();
    const std::size_t name_end = input.find('\n', name_at);
    // A last name line without its newline adds no file: "A\n%% b" gives show.toml holding "A" and
    // nothing else.
    if (name_end == std::string_view::npos) break;
    const std::string name(input.substr(name_at, name_end - name_at));
    end = input.find(kFileSeparator, name_end);
    const std::string_view bytes =
        input.substr(name_end + 1, end == std::string_view::npos ? end : end - name_end - 1);
    if (!name.empty()) folder.add(name, bytes);
  }
  return folder;
}

void lay_over(std::span<const std::uint8_t> input, ShowContent& content) {
  auto* payload = reinterpret_cast<std::uint8_t*>(&content);
  const auto take = [&](std::size_t offset, std::size_t size) {
    // Clamped to what is left, so a field the input ends in is overwritten only in part and later
    // ones stay as they were.
    const std::size_t n = std::min(size, input.size());
    std::memcpy(payload + offset, input.data(), n);
    input = input.subspan(n);
  };
  take(offsetof(ShowContent, options), 3);
  take(offsetof(ShowContent, cycle_slots), 80);
  take(offsetof(ShowContent, font_table), 32);
  take(offsetof(ShowContent, ramp_sizes), 9);
  take(offsetof(ShowContent, scroll_speed), 36);
  if (input.size() < 2) return;
  // Low byte first: 0x2C 0x01 gives 300. A length above kScriptSize is cut to it, which keeps the
  // copy inside the script area.
  const std::size_t script_size = std::min<std::size_t>(input[0] | input[1] << 8, kScriptSize);
  input = input.subspan(2);
  // Once a length is given, even 0, the old script is wiped whole, so none of its tail follows a
  // shorter new one.
  content.script.fill(0);
  take(offsetof(ShowContent, script), script_size);
  take(offsetof(ShowContent, song), kSongSize);
}

}  // namespace mode13::fuzz
