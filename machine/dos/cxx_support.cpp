// What compiled C++ expects of its runtime on the DOS machine, which has none: nothing is ever
// allocated, and no pure virtual function is ever called, but classes with virtual destructors
// and abstract bases name these functions.

#include <cstddef>

void operator delete(void*) noexcept {}
void operator delete(void*, std::size_t) noexcept {}

extern "C" [[noreturn]] void __cxa_pure_virtual() {
  for (;;) {
  }
}
