#pragma once

// The show's whole state in one object: the ShowContent as shipped, the working state that each
// layer of the show keeps in its own type beside it, and, apart from the state, the two machine
// interfaces through which the show reaches the PC. Nothing here allocates; the player holds the
// one static instance, tests make their own.

#include <cstdint>
#include <span>

#include "content/show_content.hpp"
#include "effects/effect_context.hpp"
#include "effects/work_palette.hpp"
#include "machine/machine_services.hpp"
#include "machine/video_adapter.hpp"
#include "music/tune_player.hpp"
#include "script/command_context.hpp"
#include "script/script_reader.hpp"
#include "scroller/ramp_colours.hpp"
#include "scroller/scroller.hpp"

namespace mode13 {

struct Show {
  ShowContent content;

  // Each layer's working state.
  ScriptReader script_reader;
  Scroller scroller;
  WorkPalette work_palette{};
  TunePlayer tune;
  TickHandler saved_tick_handler;  // the handler found at start-up, put back at shutdown

  // The machine the show runs on.
  VideoAdapter* video = nullptr;
  MachineServices* services = nullptr;

  // The storage that two layers share on purpose, each user going through the view's name.

  // The colour-ramp commands write the ramp list and build_colour_map reads it; it is the first
  // bytes of the fades' work palette, so each of them sees what the other left there.
  RampList ramp_list() { return std::span(work_palette).first<kRampListSize>(); }

  // The opening slides keep their copy of the character generator in the composition buffer,
  // which the band does not use before the show's first frame.
  std::span<std::uint8_t, kCharGeneratorSize> char_generator_image() {
    return std::span(scroller.composition).first<kCharGeneratorSize>();
  }

  // The parts of the show that the screen effects act on; the fade to black's frames are this
  // show's run_frame.
  EffectContext effect_context();

  // The parts of the show that the script's commands act on.
  CommandContext command_context();
};

static_assert(std::tuple_size_v<WorkPalette> >= kRampListSize);
static_assert(std::tuple_size_v<CompositionBuffer> >= kCharGeneratorSize);

}  // namespace mode13
