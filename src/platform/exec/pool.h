// A memory pool for small blocks of known size: blocks are carved in order
// from large chunks, and a freed block waits on the free list of its size
// for the next block of that size. Chunks stay until the program ends.
//
// Under AddressSanitizer every block comes from malloc instead, so that a
// block used after it was freed is caught.
#pragma once

#include <cstddef>

namespace exec {

// A block of `size` bytes, aligned for any object, or none.
void* pool_alloc(std::size_t size);

// Gives back a block of pool_alloc with the size it was asked with.
void pool_free(void* block, std::size_t size);

}  // namespace exec
