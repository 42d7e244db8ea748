#pragma once

// What the screen effects act on. The show lends them these parts of itself for the time of one
// effect; nothing here is owned.

#include <cstdint>
#include <span>

#include "content/show_content.hpp"
#include "effects/work_palette.hpp"
#include "machine/machine_services.hpp"
#include "machine/video_adapter.hpp"

namespace mode13 {

// One frame of the show, which the fade to black runs between its steps; the show hands it down
// so that the effects need not know what a frame holds.
struct FrameStep {
  void (*call)(void* context) = nullptr;
  void* context = nullptr;

  void operator()() const { call(context); }
};

struct EffectContext {
  ShowContent& content;  // the picture, the cycling slots and the closing message
  WorkPalette& work_palette;
  // Where the opening slides keep their copy of the character generator.
  std::span<std::uint8_t, kCharGeneratorSize> char_generator_image;
  VideoAdapter* video;
  MachineServices* services;
  FrameStep frame_step;
};

}  // namespace mode13
