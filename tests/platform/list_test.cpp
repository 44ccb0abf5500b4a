#include "platform/exec/list.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Nodes whose priority is the key and whose number is their place in the
// list before the sort.
struct Keyed {
    explicit Keyed(const std::vector<int>& keys) : nodes(keys.size()) {
        exec::NewList(&list);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            nodes[i].pri = static_cast<std::int8_t>(keys[i]);
            nodes[i].number = static_cast<int>(i);
            exec::AddTail(&list, &nodes[i]);
        }
    }

    exec::List list;
    std::vector<Numbered> nodes;
};

// The key of a node: its priority, from the lowest.
int key_of(const exec::Node* node) { return node->pri + 128; }

// The places in the order a stable sort by priority, higher first, gives.
std::vector<int> stably_sorted(const std::vector<int>& keys) {
    std::vector<int> places(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        places[i] = static_cast<int>(i);
    }
    std::stable_sort(places.begin(), places.end(), [&](int a, int b) { return keys[a] > keys[b]; });
    return places;
}

// Walks the list both ways, so that a link left wrong in either direction shows.
std::vector<int> walk_back(const exec::List& list) {
    std::vector<int> seen;
    for (const exec::Node* node = list.head.pred; !node->end; node = node->pred) {
        seen.insert(seen.begin(), static_cast<const Numbered*>(node)->number);
    }
    return seen;
}

TEST(ListSortByFallingKey, GivesTheStableOrderBothWays) {
    std::vector<int> shuffled;
    for (int i = 0; i < 200; ++i) {
        shuffled.push_back((i * 37) % 23 - 11);
    }
    const std::vector<int> cases[] = {
        {},
        {4},
        {9, 5, 5, 1},               // in order
        {1, 5, 5, 9},               // reversed
        {3, 3, 3, 3},               // all equal
        {2, 7, 1, 7, 8, 2, 0},      // runs of one and two
        {5, 4, 3, 6, 5, 4, 7},      // three runs in order
        {-128, 127, 0, 127, -128},  // the lowest and the highest key
        shuffled,
    };
    for (const std::vector<int>& keys : cases) {
        Keyed keyed(keys);
        exec::sort_by_falling_key(&keyed.list, key_of, 256);
        EXPECT_EQ(walk(keyed.list), stably_sorted(keys)) << ::testing::PrintToString(keys);
        EXPECT_EQ(walk_back(keyed.list), stably_sorted(keys)) << ::testing::PrintToString(keys);
    }
}

// The list of each node, from every place in lists of one to seven nodes
// and from the first, middle and last of a long one, where a walk that
// stops short of the head or passes it shows.
TEST(ListOf, FoundFromEveryPlace) {
    const int lengths[] = {1, 2, 3, 6, 7, 100001};
    for (int length : lengths) {
        Keyed keyed(std::vector<int>(static_cast<std::size_t>(length), 0));
        std::vector<int> places = {0, length / 2, length - 1};
        if (length < 10) {
            places.clear();
            for (int at = 0; at < length; ++at) {
                places.push_back(at);
            }
        }
        for (int at : places) {
            EXPECT_EQ(exec::list_of(&keyed.nodes[static_cast<std::size_t>(at)]), &keyed.list)
                << at << " of " << length;
        }
    }
}

TEST_F(ThreeEntries, NoListForANodeInNone) {
    Numbered never_in;
    exec::Remove(&nodes[1]);
    EXPECT_EQ(exec::list_of(&never_in), nullptr);
    EXPECT_EQ(exec::list_of(&nodes[1]), nullptr);
    EXPECT_EQ(exec::list_of(&nodes[0]), &list);
    EXPECT_EQ(exec::list_of(&nodes[2]), &list);
}

}  // namespace
