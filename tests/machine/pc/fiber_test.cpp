// The build's own fiber (machine/CMakeLists.txt chooses it for the platform).

#include "fiber_cases.hpp"
