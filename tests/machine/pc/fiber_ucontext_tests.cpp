// The portable fiber (machine/pc/fiber_ucontext.cpp), which the build chooses only where it has
// no switch of its own: a program of its own, so that it is checked on every machine.

#include "fiber_cases.hpp"
