// A native fiber's stack on a POSIX system: anonymous memory, its lowest page inaccessible.

#include <sys/mman.h>
#include <unistd.h>

#include <new>

#include "machine/pc/fiber_stack.hpp"

namespace mode13::pc {

FiberStack::FiberStack() {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  mapped_ = kSize + page;
  mapping_ = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping_ == MAP_FAILED) throw std::bad_alloc();
  if (::mprotect(mapping_, page, PROT_NONE) != 0) {
    ::munmap(mapping_, mapped_);
    throw std::bad_alloc();
  }
  bottom_ = static_cast<char*>(mapping_) + page;
}

FiberStack::~FiberStack() {
  ::munmap(mapping_, mapped_);
}

}  // namespace mode13::pc
