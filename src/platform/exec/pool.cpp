#include "platform/exec/pool.h"

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define QM_POOL_USES_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_POOL_USES_MALLOC 1
#endif
#endif

namespace exec {

#if defined(QM_POOL_USES_MALLOC)

void* pool_alloc(std::size_t size) { return std::malloc(size); }

void pool_free(void* block, std::size_t) { std::free(block); }

#else

namespace {

constexpr std::size_t GRAIN = 16;
constexpr std::size_t LARGEST_POOLED = 4096;
constexpr std::size_t CHUNK_SIZE = std::size_t{1} << 20;

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* free_lists[LARGEST_POOLED / GRAIN + 1];
char* chunk_next = nullptr;
char* chunk_end = nullptr;

std::size_t size_class(std::size_t size) { return (size + GRAIN - 1) / GRAIN; }

void* carve(std::size_t rounded) {
    if (static_cast<std::size_t>(chunk_end - chunk_next) < rounded) {
        // What is left of the old chunk is not used again.
        chunk_next = static_cast<char*>(std::aligned_alloc(GRAIN, CHUNK_SIZE));
        if (chunk_next == nullptr) {
            chunk_end = nullptr;
            return nullptr;
        }
        chunk_end = chunk_next + CHUNK_SIZE;
    }
    void* block = chunk_next;
    chunk_next += rounded;
    return block;
}

}  // namespace

void* pool_alloc(std::size_t size) {
    if (size > LARGEST_POOLED) {
        return std::malloc(size);
    }
    std::size_t index = size_class(size);
    if (FreeBlock* block = free_lists[index]) {
        free_lists[index] = block->next;
        return block;
    }
    return carve(index * GRAIN);
}

void pool_free(void* block, std::size_t size) {
    if (size > LARGEST_POOLED) {
        std::free(block);
        return;
    }
    FreeBlock* freed = static_cast<FreeBlock*>(block);
    std::size_t index = size_class(size);
    freed->next = free_lists[index];
    free_lists[index] = freed;
}

#endif

}  // namespace exec
