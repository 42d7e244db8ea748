#pragma once

// The author's commands: new, check, build and unpack. Each returns the process's exit status:
// 0 done, 1 errors in a show folder's files or an output that failed while it was written, 2 when
// the command cannot run as given (arguments, SOURCE, or the output's place).

#include <string>
#include <vector>

namespace mode13::tools {

int new_command(const std::vector<std::string>& args);
int check_command(const std::vector<std::string>& args);
int build_command(const std::vector<std::string>& args);
int unpack_command(const std::vector<std::string>& args);

}  // namespace mode13::tools
