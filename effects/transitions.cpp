#include "effects/transitions.hpp"

#include "effects/cycling.hpp"

namespace mode13 {

namespace {

// The row or column that step k copies: start + direction x k.
struct WipeLine {
  int start;
  int direction;  // +1 or -1
  constexpr int at(int k) const { return start + direction * k; }
};

// A wipe: `steps` steps, each copying one line or a pair of lines (the first named first).
struct Wipe {
  enum class Axis { rows, columns } axis;
  int steps;
  WipeLine first;
  bool paired;
  WipeLine second;
  bool right_to_left;  // rows only: each row is copied from its right end to its left end
};

using Axis = Wipe::Axis;

// Row y whole: one 320-byte write from left to right, or 320 single-byte writes from x = 319
// down to x = 0.
void copy_row(const EffectContext& effect, int y, bool right_to_left) {
  const auto row = std::span(effect.content.picture.pixels)
                       .subspan(static_cast<std::size_t>(y) * kScreenWidth, kScreenWidth);
  const std::size_t offset = static_cast<std::size_t>(y) * kScreenWidth;
  if (!right_to_left) {
    effect.video->write_frame_buffer(offset, row);
    return;
  }
  for (std::size_t x = kScreenWidth; x-- > 0;)
    effect.video->write_frame_buffer(offset + x, row.subspan(x, 1));
}

// One column, or a pair of columns, pixel by pixel from row 0 down to row 199; in each row the
// pixel of the first column goes before that of the second.
void copy_columns(const EffectContext& effect, std::span<const int> columns) {
  const auto pixels = std::span(effect.content.picture.pixels);
  for (std::size_t y = 0; y < kScreenHeight; ++y) {
    for (const int x : columns) {
      const std::size_t offset = y * kScreenWidth + static_cast<std::size_t>(x);
      effect.video->write_frame_buffer(offset, pixels.subspan(offset, 1));
    }
  }
}

void run_wipe(const EffectContext& effect, const Wipe& wipe) {
  for (int k = 0; k < wipe.steps; ++k) {
    const int lines[2] = {wipe.first.at(k), wipe.second.at(k)};
    const auto step_lines = std::span(lines).first(wipe.paired ? 2 : 1);
    if (wipe.axis == Axis::rows) {
      for (const int y : step_lines) copy_row(effect, y, wipe.right_to_left);
    } else {
      copy_columns(effect, step_lines);
    }
    cycle_palette_step(effect.content.cycle_slots, *effect.video);
    effect.video->wait_retrace();
  }
}

constexpr WipeLine kNone{0, 0};

}  // namespace

void copy_whole_blanked(const EffectContext& effect) {
  effect.video->screen_off();
  effect.video->write_frame_buffer(0, effect.content.picture.pixels);
  effect.video->screen_on();
}

void wipe_rows_upward(const EffectContext& effect) {
  run_wipe(effect, {Axis::rows, 200, {199, -1}, false, kNone, true});
}
void wipe_rows_downward(const EffectContext& effect) {
  run_wipe(effect, {Axis::rows, 200, {0, 1}, false, kNone, false});
}
void wipe_columns_leftward(const EffectContext& effect) {
  run_wipe(effect, {Axis::columns, 320, {319, -1}, false, kNone, false});
}
void wipe_columns_rightward(const EffectContext& effect) {
  run_wipe(effect, {Axis::columns, 320, {0, 1}, false, kNone, false});
}
void wipe_rows_to_middle(const EffectContext& effect) {
  run_wipe(effect, {Axis::rows, 100, {0, 1}, true, {199, -1}, false});
}
void wipe_rows_from_middle(const EffectContext& effect) {
  run_wipe(effect, {Axis::rows, 100, {99, -1}, true, {100, 1}, false});
}
void wipe_columns_to_middle(const EffectContext& effect) {
  run_wipe(effect, {Axis::columns, 160, {0, 1}, true, {319, -1}, false});
}
void wipe_columns_from_middle(const EffectContext& effect) {
  run_wipe(effect, {Axis::columns, 160, {159, -1}, true, {160, 1}, false});
}

}  // namespace mode13
