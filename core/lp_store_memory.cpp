// The LP store's large arrays: blocks mapped by the library, kept for reuse.
#include "core/lp_store_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace {

constexpr std::size_t kPage = std::size_t{4} << 10;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

struct Block {
  void* address = nullptr;
  std::size_t bytes = 0;  // mapped, a multiple of kHugePage
};

struct Blocks {
  std::mutex mutex;
  std::vector<Block> in_use;
  std::vector<Block> kept;
  LpStoreMemory memory;
};

// Never destroyed: arrays of objects destroyed at exit still give their
// blocks back.
Blocks& blocks() {
  static Blocks* const all = new Blocks;
  return *all;
}

std::size_t round_up(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

// A mapping of `bytes` bytes that starts on a huge-page boundary, so that
// the system can back all of it with huge pages.
void* map_block(std::size_t bytes) {
  if (bytes < kHugePage) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    return block;
  }
  const std::size_t room = bytes + kHugePage;
  void* raw = mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = round_up(start, kHugePage);
  if (aligned > start) munmap(raw, aligned - start);
  const std::uintptr_t end = aligned + bytes;
  if (start + room > end) munmap(reinterpret_cast<void*>(end), start + room - end);
  void* block = reinterpret_cast<void*>(aligned);
  // Without transparent huge pages the advice is refused; small pages serve.
  madvise(block, bytes, MADV_HUGEPAGE);
  return block;
}

// The smallest kept block that holds `bytes` without being more than twice
// as large (a much larger one stays for an array of its own size).
std::vector<Block>::iterator best_kept(std::vector<Block>& kept, std::size_t bytes) {
  auto best = kept.end();
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (it->bytes < bytes || it->bytes > 2 * bytes) continue;
    if (best == kept.end() || it->bytes < best->bytes) best = it;
  }
  return best;
}

// Unmaps kept blocks, largest first, until they are no more than the most
// ever in use at once.
void trim_kept(Blocks& all) {
  LpStoreMemory& m = all.memory;
  while (!all.kept.empty() && m.kept > m.most_in_use) {
    const auto largest = std::max_element(all.kept.begin(), all.kept.end(),
                                          [](const Block& a, const Block& b) { return a.bytes < b.bytes; });
    munmap(largest->address, largest->bytes);
    m.kept -= largest->bytes;
    all.kept.erase(largest);
  }
}

}  // namespace

void* lp_store_allocate(std::size_t bytes) {
  if (bytes < kLpStoreLargeBlock) return ::operator new(bytes);
  const std::size_t size = round_up(bytes, bytes < kHugePage ? kPage : kHugePage);
  Blocks& all = blocks();
  const std::lock_guard<std::mutex> lock(all.mutex);
  all.in_use.reserve(all.in_use.size() + 1);  // no failure after the block is taken
  Block block;
  if (const auto kept = best_kept(all.kept, size); kept != all.kept.end()) {
    block = *kept;
    all.kept.erase(kept);
    all.memory.kept -= block.bytes;
  } else {
    block = {map_block(size), size};
  }
  all.in_use.push_back(block);
  all.memory.in_use += block.bytes;
  all.memory.most_in_use = std::max(all.memory.most_in_use, all.memory.in_use);
  trim_kept(all);
  return block.address;
}

void lp_store_free(void* address, std::size_t bytes) noexcept {
  if (address == nullptr) return;
  if (bytes < kLpStoreLargeBlock) {
    ::operator delete(address);
    return;
  }
  Blocks& all = blocks();
  const std::lock_guard<std::mutex> lock(all.mutex);
  const auto it = std::find_if(all.in_use.begin(), all.in_use.end(),
                               [address](const Block& b) { return b.address == address; });
  if (it == all.in_use.end()) return;
  const Block block = *it;
  all.in_use.erase(it);
  all.memory.in_use -= block.bytes;
  try {
    all.kept.push_back(block);
    all.memory.kept += block.bytes;
  } catch (const std::bad_alloc&) {
    munmap(block.address, block.bytes);
  }
  trim_kept(all);
}

LpStoreMemory lp_store_memory() {
  Blocks& all = blocks();
  const std::lock_guard<std::mutex> lock(all.mutex);
  return all.memory;
}
