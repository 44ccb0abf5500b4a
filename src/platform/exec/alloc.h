// Allocation that returns none when memory runs out, never throws, and can be
// told to fail, so that every out-of-memory path can be walked in a test.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

#include "platform/exec/list.h"
#include "platform/exec/pool.h"

namespace exec {

// A block of `size` bytes, or none. Its contents are not set.
void* AllocVec(std::size_t size);

// Frees a block of AllocVec; none is allowed.
void FreeVec(void* block);

// A new empty list, or none.
List* AllocList();

// Frees a list object (not its nodes); none is allowed.
void FreeList(List* list);

// What the allocations keep count of, for the test switch and the leak
// checks. Kept here so that alloc_block is inline.
struct AllocationCounts {
    long until_failure = 0;  // the allocation that fails, counted down; 0: none
    long failed = 0;         // allocations that gave none, by the switch or for want of memory
    long live = 0;
    long live_blocks = 0;
    std::size_t live_bytes = 0;

    // Whether the allocation being made is the one the test switch fails.
    bool this_allocation_fails() {
        bool fails = until_failure > 0 && --until_failure == 0;
        failed += fails ? 1 : 0;
        return fails;
    }
};

inline AllocationCounts allocation_counts;

// A block of `size` bytes for an object, aligned to Pool::GRAIN, or none;
// freed with free_block and the same size. Blocks of the sizes of the
// model's entries come from a memory pool, without a header of their own.
// Inline: the reader makes a block or two for each line of a file.
inline void* alloc_block(std::size_t size) {
    AllocationCounts& counts = allocation_counts;
    if (counts.this_allocation_fails()) [[unlikely]] {
        return nullptr;
    }
    void* block = pool_alloc(size);
    if (block == nullptr) [[unlikely]] {
        ++counts.failed;
        return nullptr;
    }
    ++counts.live;
    ++counts.live_blocks;
    counts.live_bytes += size;
    return block;
}
void free_block(void* block, std::size_t size);

// Frees every block of alloc_block not yet freed, at once and without
// reading them: for a program done with all its objects, far quicker than
// freeing a large model entry by entry. Every pointer to such a block goes
// stale, and no destructor runs.
void free_all_blocks();

// Tells the allocator that about `bytes` of blocks are to be asked for
// soon, as by a reader of a file of that size, so that it can take its
// memory from the system in the fittest form.
void expect_blocks(std::size_t bytes);

// free_all_blocks for a program whose blocks hold objects of the types T
// alone, checked to have destructors that do nothing.
template <class... T>
void free_all_objects() {
    static_assert((std::is_trivially_destructible_v<T> && ...), "a destructor would not run");
    free_all_blocks();
}

// A new object of type T, default-initialized, followed by `room` bytes of
// its own, or none. One allocation.
template <class T>
T* alloc_object(std::size_t room = 0) {
    static_assert(alignof(T) <= Pool::GRAIN, "a block is aligned to the pool's grain");
    void* block = alloc_block(sizeof(T) + room);
    return block != nullptr ? new (block) T : nullptr;
}

// Destroys and frees an object of alloc_object, made with `room`; none is
// allowed.
template <class T>
void free_object(T* object, std::size_t room = 0) {
    if (object != nullptr) {
        object->~T();
        free_block(object, sizeof(T) + room);
    }
}

// Test switch: the `n`th allocation from now fails (1 = the next one), and
// every later one succeeds again. 0 turns the switch off.
void fail_allocation(long n);

// The number of allocations that gave none so far, by the test switch or
// for want of memory.
long failed_allocations();

// The number of allocations made and not yet freed.
long live_allocations();

// The bytes taken by the blocks of alloc_block that are not yet freed.
std::size_t live_block_bytes();

}  // namespace exec
