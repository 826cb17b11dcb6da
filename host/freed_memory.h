// What the host's allocator does with the memory a solve frees.
#pragma once

namespace tarq_host {

// Asks glibc to keep freed memory in the process for the next solve: blocks
// up to 32 MB come from the heap and go back to it, and the heap is given
// back to the system only past 1 GiB free at its top. Once per process; a
// no-op without glibc. Only a host sets this: it tunes the allocator of the
// whole process, which a library has no business changing.
void keep_freed_memory();

}  // namespace tarq_host
