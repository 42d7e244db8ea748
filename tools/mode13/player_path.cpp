/*
 * Finds a file that ships with the program from where the running executable lies, not from the
 * working directory. For /usr/bin/mode13 and the name intro it tries /usr/bin/intro, then
 * /usr/share/mode13/intro.
 */
#include "tools/mode13/player_path.hpp"

#include <string>
#include <system_error>

#include "tools/mode13/exit_status.hpp"

namespace mode13::tools {

namespace fs = std::filesystem;

fs::path player_path(const char* name, const char* hint, const char* what) {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) throw CannotRun("cannot find this program's own folder (/proc/self/exe)");
  const fs::path beside = self.parent_path() / name;
  const fs::path installed = self.parent_path().parent_path() / "share" / "mode13" / name;
  // With an error code is_regular_file does not throw, so a missing first place just leads on to
  // the second.
  for (const fs::path& player : {beside, installed})
    if (fs::is_regular_file(player, ec)) return player;
  throw CannotRun(std::string("cannot find ") + what + " '" + name + "': it is neither " +
                  beside.string() + " nor " + installed.string() + hint);
}

}  // namespace mode13::tools
