#pragma once

// Where mode13 finds the files it copies into its outputs: the players (`intro`, `intro-dos.exe`,
// `intro-windows.exe`, `intro.html`) and the studio's page (`studio.html`).

#include <filesystem>

namespace mode13::tools {

// The file `name` beside this program (in the build folder, and `intro` where it is installed),
// else in ../share/mode13 (the others where it is installed); CannotRun naming `what` and both
// places, and `hint` after them (where the file comes from), when it is in neither.
std::filesystem::path player_path(const char* name, const char* hint = "",
                                  const char* what = "the player");

}  // namespace mode13::tools
