// What the host's allocator does with the memory a solve frees.
//
// The solver (CLP) allocates its work arrays (the scaled copies of the
// program, the factorisation, the pricing weights: tens of megabytes at a
// week hourly, hundreds at four weeks) at every solve and frees them at its
// end. glibc hands such memory back to the system, by unmapping blocks above
// its mmap threshold and by trimming the top of the heap, so every solve
// faulted all of its pages in again: some 20,000 page faults in a one-week
// run, each a trip into the kernel that zeroes a page. The host asks glibc to
// keep that memory in the process for the next solve instead. The process
// holds what its largest solve needed, which is what it needed at its peak
// anyway.
#include "freed_memory.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tarq_host {

namespace {

// Blocks up to this size come from the heap and go back to it: glibc's
// largest mmap threshold on 64-bit systems. Larger blocks are still mapped
// apart and returned at once.
constexpr int kHeapBlockLimit = 32 << 20;
// The heap gives memory back to the system only when this much lies free at
// its top: more than a solve of the longest horizons frees, and a bound on
// what a process keeps after one very large program.
constexpr int kFreeHeapKept = 1 << 30;

}  // namespace

void keep_freed_memory() {
  static std::once_flag once;
  std::call_once(once, [] {
#if defined(__GLIBC__)
    // mallopt only tunes the allocator; when a sanitizer or another
    // allocator ignores it, solves behave as before, only slower.
    mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit);
    mallopt(M_TRIM_THRESHOLD, kFreeHeapKept);
#endif
  });
}

}  // namespace tarq_host
