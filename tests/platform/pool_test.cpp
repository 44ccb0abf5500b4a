#include "platform/exec/pool.h"

#include "platform/exec/alloc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using exec::Pool;

bool aligned(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block) % Pool::GRAIN == 0;
}

TEST(Pool, BlocksAreAlignedApartAndWhole) {
    Pool pool;
    std::vector<std::pair<char*, std::size_t>> blocks;
    for (std::size_t size : {1u, 16u, 17u, 224u, 3192u, 4096u, 5000u}) {
        for (int i = 0; i < 300; ++i) {
            char* block = static_cast<char*>(pool.alloc(size));
            ASSERT_NE(block, nullptr);
            EXPECT_TRUE(aligned(block)) << size;
            // The fill is the low byte of the size, different for each of the seven sizes: 224
            // gives 0xe0, 5000 (0x1388) gives 0x88. Checking waits until all 2100 blocks are out,
            // so a later block of another size laid over this one shows.
            std::memset(block, static_cast<int>(size & 0xff), size);
            blocks.push_back({block, size});
        }
    }
    for (auto [block, size] : blocks) {
        for (std::size_t i = 0; i < size; ++i) {
            ASSERT_EQ(block[i], static_cast<char>(size & 0xff)) << "blocks overlap";
        }
    }
    for (auto [block, size] : blocks) {
        pool.free(block, size);
    }
}

TEST(Pool, AFreedBlockServesTheNextOfItsSize) {
    Pool pool;
    // Stays out so that the pool is not empty after the free below; an empty pool starts carving
    // again from the beginning, which would blur what is tested here.
    void* keep = pool.alloc(64);
    void* freed = pool.alloc(64);
    pool.free(freed, 64);
    EXPECT_NE(pool.alloc(32), freed) << "another size does not take it";
    EXPECT_EQ(pool.alloc(60), freed) << "the same size class takes it";
    (void)keep;
}

TEST(Pool, WithEveryBlockBackCarvingStartsAgainInOrder) {
    Pool pool;
    std::vector<void*> first;
    // More than one chunk's worth.
    for (std::size_t i = 0; i < Pool::CHUNK_SIZE / 3200 + 100; ++i) {
        first.push_back(pool.alloc(3200));
    }
    for (auto it = first.rbegin(); it != first.rend(); ++it) {
        pool.free(*it, 3200);
    }
    // The same addresses must come back in the same order, also past the end of the first chunk.
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(pool.alloc(3200), first[i]) << i;
    }
}

TEST(Pool, EachChunkStartsAtAMultipleOfItsSize) {
    // So that the kernel can back a chunk with one huge page.
    Pool pool;
    for (std::size_t i = 0; i < 3 * Pool::CHUNK_SIZE / 4096; ++i) {
        auto block = reinterpret_cast<std::uintptr_t>(pool.alloc(4096));
        ASSERT_NE(block, 0u);
        // With n = CHUNK_SIZE / 4096, blocks 0, n and 2n are checked. They are the first of their
        // chunks only because n blocks fill a chunk exactly, with no space taken for a header.
        if (i % (Pool::CHUNK_SIZE / 4096) == 0) {
            EXPECT_EQ(block % Pool::CHUNK_SIZE, 0u) << "block " << i;
        }
    }
}

// Whether the kernel was asked to back the mapping that holds `address`
// with huge pages: its "hg" flag in /proc/self/smaps.
bool asked_for_huge_pages(const void* address) {
    std::ifstream smaps("/proc/self/smaps");
    auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        // A mapping's first line starts with its range; its fields follow.
        if (std::sscanf(line.c_str(), "%lx-%lx ", &start, &end) == 2) {
            inside = start <= at && at < end;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line.find(" hg") != std::string::npos;
        }
    }
    return false;
}

TEST(Pool, TheFirstChunkTakesHugePagesWhenALargeModelIsExpected) {
    struct Case {
        const char* name;
        std::size_t expected;  // told before the first block; 0: nothing told
        bool huge;
    };
    const Case cases[] = {
        {"nothing told", 0, false},
        {"a small file", Pool::CHUNK_SIZE / 2 - 1, false},
        {"half a chunk", Pool::CHUNK_SIZE / 2, true},
        {"a large file", 100 * Pool::CHUNK_SIZE, true},
    };
    for (const Case& c : cases) {
        Pool pool;
        pool.expect(c.expected);
        void* first = pool.alloc(64);
        EXPECT_EQ(asked_for_huge_pages(first), c.huge) << c.name;
        pool.expect(0);
        EXPECT_EQ(asked_for_huge_pages(first), c.huge) << c.name << ": told after the first chunk";
        pool.free(first, 64);
    }
    Pool pool;
    pool.expect(Pool::CHUNK_SIZE);
    pool.free_all();
    void* first = pool.alloc(64);
    EXPECT_FALSE(asked_for_huge_pages(first)) << "a pool given back forgets what it was told";
    pool.free(first, 64);
}

TEST(Pool, ALargeModelExpectedAfterTheFirstBlocksGoesOnInHugePages) {
    Pool pool;
    char* before = static_cast<char*>(pool.alloc(64));
    std::memset(before, 'b', 64);
    pool.expect(Pool::CHUNK_SIZE / 2);
    void* after = pool.alloc(64);
    EXPECT_FALSE(asked_for_huge_pages(before));
    EXPECT_TRUE(asked_for_huge_pages(after));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(after) % Pool::CHUNK_SIZE, 0u)
        << "a chunk of its own";
    pool.expect(Pool::CHUNK_SIZE);
    EXPECT_EQ(static_cast<char*>(pool.alloc(64)), static_cast<char*>(after) + 64)
        << "told again, it carves on where it is";
    EXPECT_EQ(before[63], 'b');
}

TEST(Pool, EachChunkTakesHugePagesWhileHalfAChunkIsStillExpected) {
    constexpr std::size_t chunk = Pool::CHUNK_SIZE;
    struct Case {
        const char* name;
        std::size_t expected;  // told before the first block
        const char* chunks;    // of the first five made: h huge, s small pages
    };
    const Case cases[] = {
        {"a small file", chunk / 2 - 1, "shhhh"},
        {"half a chunk", chunk / 2, "hshhh"},
        {"two chunks and a little", 2 * chunk + chunk / 4, "hhshh"},
        {"two chunks and a half", 2 * chunk + chunk / 2, "hhhsh"},
        {"three chunks", 3 * chunk, "hhhsh"},
        {"more than made", 10 * chunk, "hhhhh"},
    };
    for (const Case& c : cases) {
        Pool pool;
        pool.expect(c.expected);
        std::string chunks;
        for (int made = 0; made < 5; ++made) {
            void* first = nullptr;
            for (std::size_t carved = 0; carved < chunk; carved += 4096) {
                void* block = pool.alloc(4096);
                ASSERT_NE(block, nullptr);
                first = first == nullptr ? block : first;
            }
            chunks += asked_for_huge_pages(first) ? 'h' : 's';
        }
        EXPECT_EQ(chunks, c.chunks) << c.name;
        pool.free_all();
    }
}

TEST(Pool, FreeAllTakesBackBlocksStillOutAndStartsAfresh) {
    Pool pool;
    for (std::size_t size : {64u, 3192u, 5000u, 100000u}) {
        for (int i = 0; i < 1000; ++i) {
            ASSERT_NE(pool.alloc(size), nullptr);
        }
    }
    pool.free_all();  // the large blocks too: the leak check would see them
    auto block = reinterpret_cast<std::uintptr_t>(pool.alloc(64));
    EXPECT_EQ(block % Pool::CHUNK_SIZE, 0u) << "carving starts at a new chunk";
    pool.free(reinterpret_cast<void*>(block), 64);
}

TEST(MallocBlocks, FreeAllFreesWhatIsOutAndOnlyThat) {
    exec::MallocBlocks blocks;
    std::vector<char*> out;
    for (int i = 0; i < 100; ++i) {
        out.push_back(static_cast<char*>(blocks.alloc(40)));
        ASSERT_NE(out.back(), nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(out.back()) % 16, 0u);
        std::memset(out.back(), i, 40);
    }
    for (int i = 0; i < 100; i += 2) {
        blocks.free(out[i]);
    }
    // Byte 39 is the last of its block, so block 7 must still end in 7 after its neighbours 6 and
    // 8 were freed.
    for (int i = 1; i < 100; i += 2) {
        EXPECT_EQ(out[i][39], static_cast<char>(i)) << "a block kept is whole";
    }
    blocks.free_all();  // a block freed twice or left out shows under the sanitizers
    // With nothing out, a second call must do nothing.
    blocks.free_all();
}

TEST(Alloc, FreeAllBlocksLeavesOtherAllocationsCounted) {
    long before = exec::live_allocations();
    std::size_t bytes_before = exec::live_block_bytes();
    // free_all_blocks() takes back every block, so one held from elsewhere would be lost here.
    ASSERT_EQ(bytes_before, 0u) << "no block is out before the test";
    void* vec = exec::AllocVec(100);
    for (std::size_t size : {16u, 224u, 3192u, 9000u}) {
        ASSERT_NE(exec::alloc_block(size), nullptr);
    }
    exec::free_all_blocks();
    // The one allocation left over is vec.
    EXPECT_EQ(exec::live_allocations(), before + 1);
    EXPECT_EQ(exec::live_block_bytes(), 0u);
    exec::FreeVec(vec);
    EXPECT_EQ(exec::live_allocations(), before);
}

}  // namespace
