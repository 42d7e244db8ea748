// Linked into the programs that are sent to other machines (cmake/Portable.cmake), so that they
// start with glibc 2.35 and later. The C++ runtime linked into them holds std::random_device,
// which refers to arc4random, a function that glibc has only since 2.36; this one, from
// getentropy (glibc 2.25), stands in for it. Mode13 itself draws no random numbers.

#include <sys/random.h>

#include <cstdint>
#include <cstdlib>

// Hidden: it serves this program's own references only, and is not offered to the libraries it
// loads in place of glibc's.
extern "C" __attribute__((visibility("hidden"))) std::uint32_t arc4random() noexcept {
  std::uint32_t value = 0;
  if (::getentropy(&value, sizeof value) != 0) std::abort();  // the kernel has no randomness
  return value;
}
