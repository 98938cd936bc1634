#include "platform/scene/object_pool.h"

#include <new>

#include "platform/plain_heap.h"

#if defined(__linux__) && !defined(PLATFORM_PLAIN_HEAP)
#include <sys/mman.h>
#endif

namespace platform::detail {

namespace {

size_t gLive = 0;

#ifndef PLATFORM_PLAIN_HEAP
constexpr size_t kGrain = 16;  // the default new alignment
constexpr size_t kLargestPooled = 1024;
constexpr size_t kSlabBytes = 64 * 1024;
constexpr size_t kSlabAlignment = 64;  // a cache line, so a type aligned to one is pooled too

struct FreeBlock {
  FreeBlock* next;
};

// Plain static data with no destructor: objects of static lifetime may be freed during exit,
// after every other static is gone. Slabs are never returned; the pool only grows to the peak.
struct SizeClass {
  FreeBlock* free;
  char* next;
  char* end;
};
SizeClass gClasses[kLargestPooled / kGrain + 1];

// A busy class's next slab (it has filled one already) has its pages asked of the system in one
// go where it can: touched one by one, the first bolts of a battle take a page fault every score
// of blocks, each dearer than building its bolt. A class's first slab is left to fill in as
// it is used, since most classes never need a second.
char* NewSlab(bool busy) {
#if defined(__linux__) && defined(MAP_POPULATE)
  if (busy) {
    void* p = mmap(nullptr, kSlabBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (p != MAP_FAILED) return static_cast<char*>(p);  // page-aligned, so on a line too
  }
#endif
  return static_cast<char*>(::operator new(kSlabBytes, std::align_val_t{kSlabAlignment}));
}
#endif

}  // namespace

void* PoolAllocate(size_t size) {
#ifdef PLATFORM_PLAIN_HEAP
  ++gLive;
  return ::operator new(size);
#else
  ++gLive;
  if (size > kLargestPooled) return ::operator new(size);
  const size_t units = (size + kGrain - 1) / kGrain;
  SizeClass& c = gClasses[units];
  if (FreeBlock* b = c.free) {
    c.free = b->next;
    return b;
  }
  const size_t bytes = units * kGrain;
  if (static_cast<size_t>(c.end - c.next) < bytes) {
    c.next = NewSlab(c.end != nullptr);
    c.end = c.next + kSlabBytes;
  }
  void* p = c.next;
  c.next += bytes;
  return p;
#endif
}

void PoolFree(void* p, size_t size) {
  if (!p) return;
  --gLive;
#ifdef PLATFORM_PLAIN_HEAP
  ::operator delete(p, size);
#else
  if (size > kLargestPooled) {
    ::operator delete(p, size);
    return;
  }
  SizeClass& c = gClasses[(size + kGrain - 1) / kGrain];
  auto* b = static_cast<FreeBlock*>(p);
  b->next = c.free;
  c.free = b;
#endif
}

#ifndef PLATFORM_PLAIN_HEAP
namespace {
// Blocks of a size class lie a whole number of blocks from their slab's start, and a block is the
// size rounded up to the grain: for a size that is a multiple of an alignment of at least the
// grain, every block of its class is aligned to it.
bool PoolsAligned(size_t size, std::align_val_t alignment) {
  const auto a = static_cast<size_t>(alignment);
  return a <= kSlabAlignment && size <= kLargestPooled && size % a == 0 && a % kGrain == 0;
}
}  // namespace
#endif

void* PoolAllocate(size_t size, std::align_val_t alignment) {
#ifndef PLATFORM_PLAIN_HEAP
  if (PoolsAligned(size, alignment)) return PoolAllocate(size);
#endif
  ++gLive;
  return ::operator new(size, alignment);
}

void PoolFree(void* p, size_t size, std::align_val_t alignment) {
#ifndef PLATFORM_PLAIN_HEAP
  if (PoolsAligned(size, alignment)) return PoolFree(p, size);
#endif
  if (!p) return;
  --gLive;
  ::operator delete(p, size, alignment);
}

size_t PoolLiveBlocks() { return gLive; }

}  // namespace platform::detail
