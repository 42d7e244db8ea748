#pragma once

#include "effects/effect_context.hpp"

namespace mode13 {

// Picture effect 0: display blanked, all 64000 pixels copied (row 0 first), display shown again.
// No retrace wait and no cycling step.
void copy_whole_blanked(const EffectContext& effect);

// Picture effects 1-8: the picture copied to the frame buffer row by row or column by column, one
// step per retrace. Each step copies its rows or columns, then takes a cycling step (which waits
// for the retrace) and waits for the retrace once more, which returns at once.
void wipe_rows_upward(
    const EffectContext& effect);  // 200 steps: row 199 - k, each from right to left
void wipe_rows_downward(const EffectContext& effect);  // 200 steps: row k
void wipe_columns_leftward(
    const EffectContext& effect);  // 320 steps: column 319 - k, row 0 down to row 199
void wipe_columns_rightward(const EffectContext& effect);  // 320 steps: column k
void wipe_rows_to_middle(const EffectContext& effect);     // 100 steps: row k, then row 199 - k
void wipe_rows_from_middle(const EffectContext& effect);  // 100 steps: row 99 - k, then row 100 + k
void wipe_columns_to_middle(const EffectContext& effect);  // 160 steps: columns k and 319 - k
void wipe_columns_from_middle(
    const EffectContext& effect);  // 160 steps: columns 159 - k and 160 + k

}  // namespace mode13
