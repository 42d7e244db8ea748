#pragma once

#include <cstdint>
#include <span>

#include "content/content_image.hpp"

namespace mode13 {

// The built-in show's content image: the shipped content with the shipped picture.
ContentImage builtin_image();

}  // namespace mode13
