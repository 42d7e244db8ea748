#pragma once

#include <stdexcept>

namespace mode13::host {

// A window or terminal that cannot be used, found before anything has run; what() says why.
class HostUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace mode13::host
