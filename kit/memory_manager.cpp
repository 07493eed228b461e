// Object creation that never throws for lack of memory.
#include "kit/memory_manager.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>

#include "kit/poison.h"

namespace {
std::atomic<int> gFailures = 0;
}

void* XMEMORY_MANAGER::Allocate(size_t size) {
    int pending = gFailures.load();
    while (pending > 0) {
        if (gFailures.compare_exchange_weak(pending, pending - 1)) return nullptr;
    }
    return std::malloc(size ? size : 1);
}

void XMEMORY_MANAGER::Deallocate(void* block, int /*arrayForm*/) {
    if (block) std::free(block);
}

void XMEMORY_MANAGER::FailNextAllocations(int count) { gFailures = count; }

bool KeepFreedBlocksForReuse() {
    // Blocks up to 4 MB come from the heap, not from a mapping of their own that freeing unmaps; up to 16 MB
    // freed at the heap's end stay there. A whole war's peak grows by a few megabytes at most.
    constexpr int kOwnMappingFrom = 4 << 20;
    constexpr int kKeptAtTheEnd = 16 << 20;
    return ::mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom) == 1 && ::mallopt(M_TRIM_THRESHOLD, kKeptAtTheEnd) == 1;
}
