// toml++'s parser compiled into the core, in place of Debian's shared library, which is built on
// the shared C++ runtime: the core carries a runtime of its own (like the intro), and two C++
// runtimes in one process do not mix. The show folder's reader calls it with the same
// declarations as everywhere else.
#define TOML_IMPLEMENTATION
#include <toml++/toml.h>
