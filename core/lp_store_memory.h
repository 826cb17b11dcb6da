// Memory of the LP store's large arrays (the matrix store, the index
// registry and the catalogue). Every iteration of a run builds its program
// anew into arrays about as large as the last ones, and memory new to the
// process costs a page fault per page on first touch. So an array of at
// least kLpStoreLargeBlock bytes gets memory the library maps itself, asks
// huge pages for it where the system gives them (one fault per 2 MB), and
// keeps the block when the array frees it, for the next array of about its
// size. The blocks kept never exceed together the most the arrays held at
// once, so the memory kept is never more than a program already needed.
// Smaller arrays use operator new. Safe for use by several threads.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

inline constexpr std::size_t kLpStoreLargeBlock = std::size_t{64} << 10;

// Memory for `bytes` bytes, aligned for any type; throws std::bad_alloc.
void* lp_store_allocate(std::size_t bytes);
// Gives back what lp_store_allocate gave for the same byte count.
void lp_store_free(void* block, std::size_t bytes) noexcept;

// The mapped blocks' bytes: in use, kept for reuse, and the most in use at
// once so far.
struct LpStoreMemory {
  std::size_t in_use = 0;
  std::size_t kept = 0;
  std::size_t most_in_use = 0;
};
LpStoreMemory lp_store_memory();

template <typename T>
class LpStoreAllocator {
 public:
  using value_type = T;

  LpStoreAllocator() noexcept = default;
  template <typename U>
  LpStoreAllocator(const LpStoreAllocator<U>& /*other*/) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(lp_store_allocate(n * sizeof(T)));
  }
  void deallocate(T* block, std::size_t n) noexcept { lp_store_free(block, n * sizeof(T)); }

  friend bool operator==(const LpStoreAllocator& /*a*/, const LpStoreAllocator& /*b*/) noexcept { return true; }
};

template <typename T>
using LpStoreVector = std::vector<T, LpStoreAllocator<T>>;
