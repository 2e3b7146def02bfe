// Replaces the global allocation functions with counting ones, for tests that check a
// steady frame does not touch the heap. Include it in exactly one file of a test binary
// (the definitions below are the binary's operator new/delete).
//
//   countAllocations = true; runtime.RunFrames(60); countAllocations = false;
//   EXPECT_EQ(allocations, 0);
#pragma once

#include <cstdlib>
#include <new>

namespace {
bool countAllocations = false;
long allocations = 0;
}  // namespace

// Every plain form is replaced, so memory never crosses between ours and the library's.
// They allocate with malloc, so free is the matching release (g++ would warn otherwise).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  if (countAllocations) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (countAllocations) ++allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
