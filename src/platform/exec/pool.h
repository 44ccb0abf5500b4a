// A memory pool for small blocks of known size: blocks are carved in order
// from large chunks, each one huge page where the kernel gives them but the
// first, or as fits the blocks expected (`expect`), and a freed block waits on
// the free list of its size for the next block of that size. When every block is back, carving
// starts again at the first chunk, so that a model made anew lies in order in memory as after
// start-up. Chunks stay until the pool goes, or until every block is taken back at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace exec {

// Blocks from malloc, each behind a header that links it with the others,
// so that all that are out can be freed at once. Blocks still out when it
// goes are left, for a leak checker to report.
class MallocBlocks {
public:
    MallocBlocks() = default;
    MallocBlocks(const MallocBlocks&) = delete;
    MallocBlocks& operator=(const MallocBlocks&) = delete;

    // A block of `size` bytes, aligned to 16, or none.
    void* alloc(std::size_t size);
    // Gives back a block of alloc.
    void free(void* block);
    // Gives back every block of alloc that is out.
    void free_all();

private:
    // The links are kept inverted, so that a leak checker looking for
    // pointers in memory does not find a block reachable through the ring.
    struct alignas(16) Header {
        std::uintptr_t next;
        std::uintptr_t prev;
    };

    static Header* shown(std::uintptr_t link) { return reinterpret_cast<Header*>(~link); }
    static std::uintptr_t hidden(Header* header) {
        return ~reinterpret_cast<std::uintptr_t>(header);
    }

    Header ring_ = {hidden(&ring_), hidden(&ring_)};  // the ring's own link
};

class Pool {
public:
    static constexpr std::size_t GRAIN = 8;              // alignment and size step
    static constexpr std::size_t LARGEST_POOLED = 4096;  // larger blocks come from malloc
    static constexpr std::size_t CHUNK_SIZE = std::size_t{2} << 20;  // a huge page

    Pool() = default;
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // A block of `size` bytes, aligned to GRAIN, or none. Inline: a model
    // is made of a block or two for each line of its file.
    void* alloc(std::size_t size) {
        if (size > LARGEST_POOLED) {
            return large_.alloc(size);
        }
        std::size_t index = (size + GRAIN - 1) / GRAIN;
        std::size_t rounded = index * GRAIN;
        void* block = free_lists_[index];
        if (block != nullptr) {
            free_lists_[index] = free_lists_[index]->next;
        } else if (static_cast<std::size_t>(chunk_end_ - chunk_next_) >= rounded) {
            block = chunk_next_;
            chunk_next_ += rounded;
        } else {
            block = carve_from_next_chunk(rounded);
        }
        blocks_out_ += block != nullptr;
        return block;
    }
    // Gives back a block of alloc with the size it was asked with.
    void free(void* block, std::size_t size);
    // Tells the pool that about `bytes` are to be asked for soon. Each new
    // chunk takes a huge page while half a chunk or more of them is still
    // expected: the first chunk too when it is yet to be made, else the next
    // one, where carving goes on when the first chunk is in use. A huge page
    // costs the kernel about what small pages for half of it cost, and is
    // then at least half used. The chunk where the blocks are expected to
    // end keeps small pages, so that a model takes only what it touches of
    // it; chunks after it, told too little, take huge pages again.
    void expect(std::size_t bytes);
    // Takes back every block that is out, without reading them, and gives
    // the chunks back to the system. Every pointer to a block goes stale.
    void free_all();

private:
    struct FreeBlock {
        FreeBlock* next;
    };

    bool use_chunk(std::size_t index);
    // Whether a new chunk is to take a huge page: every chunk but the first
    // when nothing is expected.
    bool next_chunk_huge();
    // A block of `rounded` bytes from the start of the next chunk, or none.
    void* carve_from_next_chunk(std::size_t rounded);
    void start_over();
    void unmap_chunks();

    FreeBlock* free_lists_[LARGEST_POOLED / GRAIN + 1] = {};
    std::vector<char*> chunks_;
    MallocBlocks large_;
    std::size_t chunk_in_use_ = 0;
    char* chunk_next_ = nullptr;
    char* chunk_end_ = nullptr;
    long blocks_out_ = 0;
    bool first_chunk_huge_ = false;
    // What `expect` was told, less a chunk for each chunk made since.
    bool expecting_ = false;
    std::size_t expected_left_ = 0;
};

// The blocks of the program's objects: from one pool, or from malloc under
// AddressSanitizer, so that a block used after it was freed is caught.
#if defined(__SANITIZE_ADDRESS__)
#define QM_POOL_USES_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_POOL_USES_MALLOC 1
#endif
#endif

#if defined(QM_POOL_USES_MALLOC)
inline MallocBlocks the_blocks;
inline void* pool_alloc(std::size_t size) { return the_blocks.alloc(size); }
#else
inline Pool the_pool;
inline void* pool_alloc(std::size_t size) { return the_pool.alloc(size); }
#endif

void pool_free(void* block, std::size_t size);
// Pool::expect for the blocks of pool_alloc.
void pool_expect(std::size_t bytes);
// Frees every block of pool_alloc that is out, at once.
void pool_free_all();

}  // namespace exec
