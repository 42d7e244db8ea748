#pragma once

#include <string>
#include <vector>

namespace mode13::tools {

// mode13 record SOURCE -o OUT [options]: records a show. Returns the exit status.
int record_command(const std::vector<std::string>& args);

}  // namespace mode13::tools
