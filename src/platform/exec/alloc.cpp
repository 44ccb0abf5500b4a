#include "platform/exec/alloc.h"

#include <cstdlib>

#include "platform/exec/pool.h"

namespace exec {

namespace {
long allocations_until_failure = 0;
long live = 0;
long live_blocks = 0;
std::size_t live_bytes = 0;

bool this_allocation_fails() {
    return allocations_until_failure > 0 && --allocations_until_failure == 0;
}
}  // namespace

void* AllocVec(std::size_t size) {
    if (this_allocation_fails()) {
        return nullptr;
    }
    void* block = std::malloc(size);
    if (block != nullptr) {
        ++live;
    }
    return block;
}

void FreeVec(void* block) {
    if (block != nullptr) {
        --live;
        std::free(block);
    }
}

void* alloc_block(std::size_t size) {
    if (this_allocation_fails()) {
        return nullptr;
    }
    void* block = pool_alloc(size);
    if (block != nullptr) {
        ++live;
        ++live_blocks;
        live_bytes += size;
    }
    return block;
}

void free_block(void* block, std::size_t size) {
    if (block != nullptr) {
        --live;
        --live_blocks;
        live_bytes -= size;
        pool_free(block, size);
    }
}

void free_all_blocks() {
    pool_free_all();
    live -= live_blocks;
    live_blocks = 0;
    live_bytes = 0;
}

List* AllocList() {
    List* list = alloc_object<List>();
    if (list != nullptr) {
        NewList(list);
    }
    return list;
}

void FreeList(List* list) { free_object(list); }

void fail_allocation(long n) { allocations_until_failure = n; }

long live_allocations() { return live; }

std::size_t live_block_bytes() { return live_bytes; }

}  // namespace exec
