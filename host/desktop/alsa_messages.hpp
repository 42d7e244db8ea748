#pragma once

// ALSA's library reports its own troubles on standard error ("ALSA lib confmisc.c:855:
// (parse_card) cannot find card '0'", ...) while SDL looks for a sound device on a machine that
// has none. Those lines are not ours: the window says in one line of its own that the show plays
// without sound.

namespace mode13::host {

// Hands ALSA's reports in this process to a handler that drops them. Loads ALSA's library
// (libasound.so.2, the one SDL loads when it uses ALSA) only where it is installed; without it
// there is nothing to quieten. The library stays loaded: the handler is its setting.
void quieten_alsa_messages();

}  // namespace mode13::host
