#include "effects/fades.hpp"

namespace mode13 {

namespace {

constexpr int kFadeSteps = 64;  // components are 6-bit: 63 steps reach any target

// 768 zero components: a black DAC.
constexpr Palette kBlackPalette{};

}  // namespace

void fade_up_step(WorkPalette& work, const Palette& target, VideoAdapter& video) {
  video.dac_read(0, kPaletteEntries, work);
  // Raised on inequality only, never lowered: a component above its target keeps rising.
  for (std::size_t i = 0; i < work.size(); ++i)
    if (work[i] != target[i]) work[i] = static_cast<std::uint8_t>(work[i] + 1);
  // Two waits in a row: the second returns at once, since the retrace the first one met is still
  // in progress, so the pair paces the step like a single wait.
  video.wait_retrace();
  video.wait_retrace();
  video.dac_write(0, kPaletteEntries, work);
}

void fade_down_step(WorkPalette& work, VideoAdapter& video) {
  video.dac_read(0, kPaletteEntries, work);
  for (std::uint8_t& c : work)
    if (c != 0) --c;
  video.wait_retrace();
  video.dac_write(0, kPaletteEntries, work);
}

void fade_in_from_black(const EffectContext& effect) {
  const Picture& picture = effect.content.picture;
  // One transfer of 768 zeros; the tick handler never touches the DAC and runs only between
  // transfers. The picture goes in under the black DAC, without blanking and without a retrace.
  effect.video->dac_write(0, kPaletteEntries, kBlackPalette);
  effect.video->write_frame_buffer(0, picture.pixels);
  for (int step = 0; step < kFadeSteps; ++step)
    fade_up_step(effect.work_palette, picture.palette, *effect.video);
}

void fade_out_while_running(const EffectContext& effect) {
  for (int step = 1; step <= kFadeSteps; ++step) {
    fade_down_step(effect.work_palette, *effect.video);
    if (step < kFadeSteps) effect.frame_step();
  }
}

}  // namespace mode13
