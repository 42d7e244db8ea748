#pragma once

// What the script's commands act on. The show lends them these parts of itself while the command
// processor runs; nothing here is owned.

#include "content/show_content.hpp"
#include "machine/machine_services.hpp"
#include "machine/video_adapter.hpp"
#include "music/tune_player.hpp"
#include "script/script_reader.hpp"
#include "scroller/ramp_colours.hpp"
#include "scroller/scroller.hpp"

namespace mode13 {

struct CommandContext {
  ShowContent& content;  // the script, and the settings the commands change in place
  ScriptReader& reader;  // the commands read their parameters through it
  Scroller& scroller;    // select_font derives its glyph source and shift width again
  TunePlayer& tune;      // M 2 puts it before its first note
  RampList ramp_list;    // written by Ti and Tg
  VideoAdapter* video;
  MachineServices* services;
};

}  // namespace mode13
