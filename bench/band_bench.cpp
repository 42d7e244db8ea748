// Speed of one frame of the show with the band full of visible text, at each scroll speed: the
// cycling step, the scroller step (one glyph at most), the band movement and the composition and
// copy of the band. The machine here costs nothing but the copies themselves.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bench/repeated_script.hpp"
#include "content/builtin/builtin_image.hpp"
#include "machine/pc/bios_fonts.hpp"
#include "machine/timeless_services.hpp"
#include "scroller/fonts.hpp"
#include "show/run_frame.hpp"

namespace {

using namespace mode13;

// A machine whose waits return at once and whose transfers are plain copies.
class FreeMachine final : public VideoAdapter, public TimelessServices {
 public:
  std::array<std::uint8_t, kPixelCount> frame_buffer{};
  std::array<std::uint8_t, 768> dac{};

  void set_graphics_mode() override { frame_buffer.fill(0); }
  void set_text_mode() override {}
  void write_frame_buffer(std::size_t offset, std::span<const std::uint8_t> bytes) override {
    if (offset >= frame_buffer.size()) return;
    std::memcpy(&frame_buffer[offset], bytes.data(),
                std::min(bytes.size(), frame_buffer.size() - offset));
  }
  void dac_write(std::uint8_t first, std::uint16_t count,
                 std::span<const std::uint8_t> rgb) override {
    for (std::size_t i = 0; i < std::size_t{count} * 3 && i < rgb.size(); ++i)
      dac[(first * 3 + i) % dac.size()] = rgb[i];
  }
  void dac_read(std::uint8_t first, std::uint16_t count, std::span<std::uint8_t> out) override {
    for (std::size_t i = 0; i < std::size_t{count} * 3 && i < out.size(); ++i)
      out[i] = dac[(first * 3 + i) % dac.size()];
  }
  void wait_retrace() override {}
  void screen_off() override {}
  void screen_on() override {}
  void read_char_generator(std::span<std::uint8_t, kCharGeneratorSize> out) override {
    std::fill(out.begin(), out.end(), 0);
  }
  void write_char_generator(std::span<const std::uint8_t, kCharGeneratorSize>) override {}
  void write_text_cells(std::size_t, std::span<const std::uint8_t>) override {}
  std::span<const std::uint8_t> rom_font(std::uint8_t selector) override {
    return pc::bios_font(selector);
  }
};

// One run_frame at state.range(0) pixels a frame, the band full of 32-row glyphs in colour.
void BM_RunFrameFullBand(benchmark::State& state) {
  auto show = std::make_unique<Show>();
  read_image(builtin_image(), show->content);
  FreeMachine machine;
  show->video = &machine;
  show->services = &machine;
  ShowContent& content = show->content;

  bench::fill_script(content, "Mode13 scrolls its band of text over the picture. ");
  for (std::size_t j = 0; j < kGlyphCellSize; ++j)
    content.colour_map[j] = static_cast<std::uint8_t>(100 + j / 8);
  content.font_number = 2;
  content.double_height = 1;
  content.scroll_speed = static_cast<std::uint16_t>(state.range(0));
  select_font(show->scroller, show->content, *show->video);
  for (int i = 0; i < 400; ++i) run_frame(*show);  // the band is full of text

  for (auto _ : state) {
    run_frame(*show);
    benchmark::DoNotOptimize(machine.frame_buffer.data());
    benchmark::ClobberMemory();
  }
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunFrameFullBand)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
