// Object creation that never throws for lack of memory: the creator tests the result for null.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

class XMEMORY_MANAGER {
public:
    // A block from the run-time heap, or null when the heap cannot supply it.
    static void* Allocate(size_t size);
    // Returns the block to the heap; null is ignored. arrayForm: 0 single, 1 array.
    static void Deallocate(void* block, int arrayForm);

    // Tests: the next `count` allocations fail as if the heap were exhausted.
    static void FailNextAllocations(int count);
};

// Builds a T in a block of the memory manager; null (and no constructor run) when there is no block.
// Every save builds a whole game to read the save back and drops it again, and every impulse reads and writes
// files of hundreds of kilobytes: the heap keeps such blocks, freed, for the next ones instead of handing
// their pages back to the system, which would fault each page in anew at the next save. Called once at the
// start of a program, before its threads; false when the heap does not take the setting.
bool KeepFreedBlocksForReuse();

template <class T, class... Args>
T* CreateObject(Args&&... args) {
    void* block = XMEMORY_MANAGER::Allocate(sizeof(T));
    if (!block) return nullptr;
    return ::new (block) T(std::forward<Args>(args)...);
}

template <class T>
void DestroyObject(T* object) {
    if (!object) return;
    object->~T();
    XMEMORY_MANAGER::Deallocate(object, 0);
}
