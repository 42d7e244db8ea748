#pragma once

#include <string>
#include <vector>

namespace mode13::tools {

// mode13 run SOURCE [options]: plays a show. Returns the process's exit status.
int run_command(const std::vector<std::string>& args);

extern const char* const kRunUsage;

}  // namespace mode13::tools
