#pragma once

#include <cstddef>

namespace platform::detail {

/// Memory for engine objects (game objects, transforms, components), pooled by size: each
/// size class hands out blocks from 64 KB slabs and reuses the last freed block first, so a
/// battle's short-lived bolts sit together and a new one lands in memory that is still hot.
/// Sanitizer builds use the plain heap, so use-after-free and leaks are still reported.
/// Like the object slot table, it is for the main thread only.
void* PoolAllocate(size_t size);
void PoolFree(void* p, size_t size);

/// Blocks handed out and not yet freed (tests).
size_t PoolLiveBlocks();

}  // namespace platform::detail
