// The list's use of the free store: a failed allocation leaves the list as it was, and a removed
// node is released once, with both links cleared. Its own executable, since it replaces the
// global operator new and operator delete.
#include "DoubleEndedLinkedList.hpp"
#include "list_checks.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

bool failNextAllocation = false;

// The node whose release is watched, and its links as they were when it was released.
const void* watched = nullptr;
int releases = 0;
struct Links {
    const Node* next;
    const Node* prev;
} linksAtRelease {};

void noteRelease(void* block) {
    if (block == nullptr || block != watched)
        return;
    ++releases;
    Node node { 0 };
    std::memcpy(&node, block, sizeof node); // the bytes the list left, before free reuses them
    linksAtRelease = { node.nextNode, node.prevNode };
}

} // namespace

// malloc and free, since the replacement cannot use the operator it replaces.
// NOLINTBEGIN(cppcoreguidelines-no-malloc)
void* operator new(std::size_t size) {
    if (std::exchange(failNextAllocation, false))
        throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    noteRelease(block);
    std::free(block);
}
void operator delete(void* block, std::size_t /*size*/) noexcept {
    noteRelease(block);
    std::free(block);
}
// NOLINTEND(cppcoreguidelines-no-malloc)

namespace {

// A tool that takes over operator new and delete (valgrind, without
// --soname-synonyms=somalloc=nouserintercepts) would make these tests pass or fail for nothing.
bool ourOperatorsRun() {
    failNextAllocation = true;
    try {
        delete new int { 0 };
    } catch (const std::bad_alloc&) {
        return true;
    }
    failNextAllocation = false;
    return false;
}

class InsertWhenAllocationFails : public testing::TestWithParam<std::vector<int>> {};

TEST_P(InsertWhenAllocationFails, ThrowsBadAllocAndLeavesTheListUntouched) {
    if (!ourOperatorsRun())
        GTEST_SKIP() << "operator new and delete are taken over here";
    DLL list;
    for (int value : GetParam())
        list.insert(value);
    const Node* first = list.getFirst();
    const Node* last = list.getLast();

    failNextAllocation = true;
    EXPECT_THROW(list.insert(99), std::bad_alloc);
    EXPECT_FALSE(failNextAllocation);
    EXPECT_EQ(brokenInvariant(list), "");
    EXPECT_EQ(list.getFirst(), first);
    EXPECT_EQ(list.getLast(), last);
    EXPECT_EQ(valuesOf(list), GetParam());

    list.insert(99); // and the list still works
    EXPECT_EQ(list.getLast()->data, 99);
    EXPECT_EQ(brokenInvariant(list), "");
}

INSTANTIATE_TEST_SUITE_P(Lists, InsertWhenAllocationFails,
                         testing::Values(std::vector<int> {}, std::vector<int> { 1 },
                                         std::vector<int> { 1, 2, 3 }));

struct RemovalCase {
    const char* name;
    std::vector<int> values;
    int index; // of the node removed, which holds a value no other node does
};

void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.name;
}

class RemovedNode : public testing::TestWithParam<RemovalCase> {};

TEST_P(RemovedNode, IsReleasedOnceWithBothLinksCleared) {
    if (!ourOperatorsRun())
        GTEST_SKIP() << "operator new and delete are taken over here";
    const RemovalCase& c = GetParam();
    for (const bool byValue : { false, true }) {
        SCOPED_TRACE(byValue ? "deleteValue" : "deletePosition");
        DLL list;
        for (int value : c.values)
            list.insert(value);
        const Node* victim = list.getFirst();
        for (int i = 0; i < c.index; ++i)
            victim = victim->nextNode;
        watched = victim;
        releases = 0;
        linksAtRelease = {};
        if (byValue)
            list.deleteValue(c.values.at(static_cast<std::size_t>(c.index)));
        else
            list.deletePosition(c.index);
        watched = nullptr;

        ASSERT_EQ(releases, 1);
        EXPECT_EQ(linksAtRelease.next, nullptr);
        EXPECT_EQ(linksAtRelease.prev, nullptr);
        EXPECT_EQ(brokenInvariant(list), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, RemovedNode,
                         testing::Values(RemovalCase { "OnlyNode", { 5 }, 0 },
                                         RemovalCase { "Front", { 1, 2, 3 }, 0 },
                                         RemovalCase { "Middle", { 1, 2, 3 }, 1 },
                                         RemovalCase { "Back", { 1, 2, 3 }, 2 }),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
