/*
 * Checks that a typed walk over a linked list visits the entries from head to tail, yields nothing
 * for an empty list, and carries on when the loop body unlinks the entry it was just given.
 */
#include "platform/exec/list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Numbered : exec::Node {
    int number = 0;
};

std::vector<int> walk(const exec::List& list) {
    std::vector<int> seen;
    for (const Numbered* entry : exec::entries<Numbered>(&list)) {
        seen.push_back(entry->number);
    }
    return seen;
}

// A list of the entries 1, 2 and 3.
struct ThreeEntries : ::testing::Test {
    ThreeEntries() {
        exec::NewList(&list);
        for (int i = 0; i < 3; ++i) {
            nodes[i].number = i + 1;
            // Appending keeps the order, so nodes[0], numbered 1, becomes the head.
            exec::AddTail(&list, &nodes[i]);
        }
    }

    exec::List list;
    Numbered nodes[3];
};

TEST(ListEntries, NoneInAnEmptyList) {
    exec::List list;
    exec::NewList(&list);
    EXPECT_TRUE(walk(list).empty());
}

TEST_F(ThreeEntries, WalkedHeadToTail) { EXPECT_EQ(walk(list), (std::vector<int>{1, 2, 3})); }

TEST_F(ThreeEntries, BodyMayTakeOutTheEntryItIsGiven) {
    std::vector<int> removed;
    for (Numbered* entry : exec::entries<Numbered>(&list)) {
        exec::Remove(entry);
        // The node belongs to the fixture, so its number is still readable once unlinked.
        removed.push_back(entry->number);
    }
    EXPECT_EQ(removed, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(exec::first_node(&list), nullptr);
}

}  // namespace
