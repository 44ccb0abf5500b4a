/*
 * Hands out and frees memory under one shared set of counts. AllocVec takes blocks from malloc,
 * lists come from the pool, and each kind must go back through its own free function. Both count
 * in `live`, pool blocks also in `live_blocks`.
 */
#include "platform/exec/alloc.h"

#include <cstdlib>

#include "platform/exec/pool.h"

namespace exec {

void* AllocVec(std::size_t size) {
    if (allocation_counts.this_allocation_fails()) {
        return nullptr;
    }
    void* block = std::malloc(size);
    if (block == nullptr) {
        ++allocation_counts.failed;
        return nullptr;
    }
    ++allocation_counts.live;
    return block;
}

void FreeVec(void* block) {
    if (block != nullptr) {
        --allocation_counts.live;
        std::free(block);
    }
}

void free_block(void* block, std::size_t size) {
    if (block != nullptr) {
        --allocation_counts.live;
        --allocation_counts.live_blocks;
        // A `size` other than the one allocated would skew this count and could put the block on
        // the wrong free list.
        allocation_counts.live_bytes -= size;
        pool_free(block, size);
    }
}

void free_all_blocks() {
    pool_free_all();
    // Blocks of AllocVec stay counted: 5 live with 3 from the pool leaves 2. Needs `live_blocks`
    // before it is zeroed.
    allocation_counts.live -= allocation_counts.live_blocks;
    allocation_counts.live_blocks = 0;
    allocation_counts.live_bytes = 0;
}

void expect_blocks(std::size_t bytes) { pool_expect(bytes); }

List* AllocList() {
    List* list = alloc_object<List>();
    if (list != nullptr) {
        // Until this runs the head's links are null, and first_node would read through them.
        NewList(list);
    }
    return list;
}

void FreeList(List* list) { free_object(list); }

void fail_allocation(long n) { allocation_counts.until_failure = n; }

long failed_allocations() { return allocation_counts.failed; }

long live_allocations() { return allocation_counts.live; }

std::size_t live_block_bytes() { return allocation_counts.live_bytes; }

}  // namespace exec
