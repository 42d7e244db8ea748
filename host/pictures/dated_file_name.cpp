/*
 * Stamps a name with the local time to the second and returns the first candidate that access
 * cannot find: after stamp.gif it tries stamp-2.gif, then stamp-3.gif.
 */
#include "host/pictures/dated_file_name.hpp"

#include <unistd.h>

#include <ctime>

namespace mode13::host {

std::string dated_file_name(const char* extension) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "mode13-%Y%m%d-%H%M%S", &local);
  for (int n = 1;; ++n) {
    std::string name = stamp;
    if (n > 1) {
      name += '-';
      name += std::to_string(n);
    }
    name += '.';
    name += extension;
    if (::access(name.c_str(), F_OK) != 0) return name;
  }
}

}  // namespace mode13::host
