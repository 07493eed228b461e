// Object creation that never throws for lack of memory.
#include "kit/memory_manager.h"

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
