#include "platform/exec/pool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace exec {

namespace {

// A chunk of CHUNK_SIZE bytes at an address that is a multiple of its size,
// so that the kernel can back it with one huge page, as it is asked to when
// `huge`; or none. Its pages are given when first touched, zeroed.
char* map_chunk(bool huge) {
    constexpr std::size_t size = Pool::CHUNK_SIZE;
    void* mapped =
        mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return nullptr;
    }
    char* start = static_cast<char*>(mapped);
    std::size_t skipped = (size - reinterpret_cast<std::uintptr_t>(start) % size) % size;
    if (skipped != 0) {
        munmap(start, skipped);
    }
    munmap(start + skipped + size, size - skipped);
    char* chunk = start + skipped;
    if (huge) {
        madvise(chunk, size, MADV_HUGEPAGE);
    }
    return chunk;
}

}  // namespace

void* MallocBlocks::alloc(std::size_t size) {
    Header* header = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (header == nullptr) {
        return nullptr;
    }
    header->next = ring_.next;
    header->prev = hidden(&ring_);
    shown(ring_.next)->prev = hidden(header);
    ring_.next = hidden(header);
    return header + 1;
}

void MallocBlocks::free(void* block) {
    Header* header = static_cast<Header*>(block) - 1;
    shown(header->prev)->next = header->next;
    shown(header->next)->prev = header->prev;
    std::free(header);
}

void MallocBlocks::free_all() {
    while (shown(ring_.next) != &ring_) {
        free(shown(ring_.next) + 1);
    }
}

Pool::~Pool() { unmap_chunks(); }

void Pool::free(void* block, std::size_t size) {
    if (size > LARGEST_POOLED) {
        large_.free(block);
        return;
    }
    FreeBlock* freed = static_cast<FreeBlock*>(block);
    // A model is mostly given back in the order it was carved: the blocks
    // a page further on are wanted soon.
    __builtin_prefetch(static_cast<char*>(block) + 4096);
    std::size_t index = (size + GRAIN - 1) / GRAIN;
    freed->next = free_lists_[index];
    free_lists_[index] = freed;
    if (--blocks_out_ == 0) {
        start_over();
    }
}

void Pool::expect(std::size_t bytes) {
    expecting_ = true;
    expected_left_ = bytes;
    if (bytes >= CHUNK_SIZE / 2 && chunk_next_ != nullptr && chunk_in_use_ == 0 &&
        !first_chunk_huge_) {
        // What is left of the first chunk is not used.
        use_chunk(1);
    }
}

bool Pool::next_chunk_huge() {
    if (!expecting_) {
        return !chunks_.empty();
    }
    if (expected_left_ < CHUNK_SIZE / 2) {
        expecting_ = false;
        return false;
    }
    expected_left_ -= std::min(expected_left_, CHUNK_SIZE);
    return true;
}

bool Pool::use_chunk(std::size_t index) {
    if (index == chunks_.size()) {
        bool huge = next_chunk_huge();
        char* chunk = map_chunk(huge);
        if (chunk == nullptr) {
            return false;
        }
        if (index == 0) {
            first_chunk_huge_ = huge;
        }
        chunks_.push_back(chunk);
    }
    chunk_in_use_ = index;
    chunk_next_ = chunks_[index];
    chunk_end_ = chunk_next_ + CHUNK_SIZE;
    return true;
}

// What is left of a chunk too small for the block is not used.
void* Pool::carve_from_next_chunk(std::size_t rounded) {
    if (!use_chunk(chunk_next_ == nullptr ? 0 : chunk_in_use_ + 1)) {
        return nullptr;
    }
    void* block = chunk_next_;
    chunk_next_ += rounded;
    return block;
}

void Pool::free_all() {
    large_.free_all();
    unmap_chunks();
    blocks_out_ = 0;
    first_chunk_huge_ = false;
    expecting_ = false;
    expected_left_ = 0;
    start_over();
}

void Pool::unmap_chunks() {
    for (char* chunk : chunks_) {
        munmap(chunk, CHUNK_SIZE);
    }
    chunks_.clear();
}

void Pool::start_over() {
    for (FreeBlock*& list : free_lists_) {
        list = nullptr;
    }
    chunk_next_ = nullptr;
    chunk_end_ = nullptr;
}

#if defined(QM_POOL_USES_MALLOC)

void pool_free(void* block, std::size_t) { the_blocks.free(block); }

void pool_free_all() { the_blocks.free_all(); }

void pool_expect(std::size_t) {}

#else

void pool_free(void* block, std::size_t size) { the_pool.free(block, size); }

void pool_free_all() { the_pool.free_all(); }

void pool_expect(std::size_t bytes) { the_pool.expect(bytes); }

#endif

}  // namespace exec
