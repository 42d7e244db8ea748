#pragma once

#include <cstdint>

#include "content/show.hpp"

namespace mode13 {

inline constexpr std::int16_t kFadeToBlackEffect = 10;

// Runs picture effect n and returns when it has finished.
void run_picture_effect(Show& show, std::int16_t n);

// Unless n is 10 (the fade to black, which keeps the picture), every picture pixel becomes 0.
void clear_picture(Show& show, std::int16_t n);

}  // namespace mode13
