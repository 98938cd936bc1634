#pragma once

#include <cstddef>
#include <new>

namespace platform::detail {

/// Memory for engine objects (game objects, transforms, components), pooled by size: each
/// size class hands out blocks from 64 KB slabs and reuses the last freed block first, so a
/// battle's short-lived bolts sit together and a new one lands in memory that is still hot.
/// Sanitizer builds use the plain heap, so use-after-free and leaks are still reported.
/// Like the object slot table, it is for the main thread only.
void* PoolAllocate(size_t size);
void PoolFree(void* p, size_t size);
/// The same for a type aligned beyond the default: pooled up to a cache line's alignment (slabs
/// start on a line, and such a type's size is a multiple of its alignment), else the heap's.
void* PoolAllocate(size_t size, std::align_val_t alignment);
void PoolFree(void* p, size_t size, std::align_val_t alignment);

/// Blocks handed out and not yet freed (tests).
size_t PoolLiveBlocks();

/// Container storage from the same pool: the small lists every object and component carries
/// (its components, its message handlers) come and go with it without a trip to malloc.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) {}
  T* allocate(size_t n) {
    static_assert(alignof(T) <= alignof(std::max_align_t), "pool blocks have the default new alignment");
    return static_cast<T*>(PoolAllocate(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) { PoolFree(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const { return true; }
};

}  // namespace platform::detail
