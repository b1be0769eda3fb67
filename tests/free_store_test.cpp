// The list's use of the free store: a failed allocation leaves the list as it was, and a removed
// node is released once, with both links cleared. Its own executable, since it replaces the
// global operator new and operator delete.
#include "DoubleEndedLinkedList.hpp"
#include "list_checks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <istream>
#include <iterator>
#include <malloc.h>
#include <new>
#include <ostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// How many allocations succeed before one fails; negative: none fails.
int allocationsBeforeFailure = -1;
int liveBlocks = 0;           // allocated and not yet released
int allocations = 0;          // ever made
std::size_t liveBytes = 0;    // as the allocator sizes the blocks
std::size_t largestAsked = 0; // the largest request since last cleared

// The nodes whose release is watched: how often each was released, its links as they were
// when it was, and when, counted over the watched ones.
struct Links {
    const Node* next;
    const Node* prev;
};
struct Watch {
    const void* node;
    int releases;
    Links links;
    int order;
};
std::array<Watch, 8> watches {};
int watchedReleases = 0;

void noteRelease(void* block) {
    for (Watch& w : watches) {
        if (block == nullptr || block != w.node)
            continue;
        ++w.releases;
        w.order = ++watchedReleases;
        Node node { 0 };
        std::memcpy(&node, block, sizeof node); // the bytes the list left, before free reuses them
        w.links = { node.nextNode, node.prevNode };
    }
}

// Watches `count` nodes of the list, from index `from` on.
void watch(const DLL& list, int from, int count) {
    watches = {};
    watchedReleases = 0;
    const Node* node = list.getFirst();
    for (int i = 0; i < from; ++i)
        node = node->nextNode;
    for (auto* w = watches.begin(); count-- > 0; ++w, node = node->nextNode)
        w->node = node;
}

} // namespace

// malloc and free, since the replacement cannot use the operator it replaces.
// NOLINTBEGIN(cppcoreguidelines-no-malloc)
void* operator new(std::size_t size) {
    if (allocationsBeforeFailure >= 0 && allocationsBeforeFailure-- == 0)
        throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        ++liveBlocks;
        ++allocations;
        liveBytes += malloc_usable_size(block);
        largestAsked = std::max(largestAsked, size);
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    if (block == nullptr)
        return;
    noteRelease(block);
    --liveBlocks;
    liveBytes -= malloc_usable_size(block);
    std::free(block);
}
void operator delete(void* block, std::size_t /*size*/) noexcept {
    operator delete(block);
}
// The other forms go through the two above, so that the standard library's working memory (the
// nothrow forms, for one) is counted, failed and freed by the same pair.
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete[](void* block) noexcept {
    operator delete(block);
}
void operator delete[](void* block, std::size_t /*size*/) noexcept {
    operator delete(block);
}
void operator delete(void* block, const std::nothrow_t& /*tag*/) noexcept {
    operator delete(block);
}
void operator delete[](void* block, const std::nothrow_t& /*tag*/) noexcept {
    operator delete(block);
}
// NOLINTEND(cppcoreguidelines-no-malloc)

namespace {

// A tool that takes over operator new and delete (valgrind, without
// --soname-synonyms=somalloc=nouserintercepts) would make these tests pass or fail for nothing.
bool ourOperatorsRun() {
    allocationsBeforeFailure = 0;
    try {
        delete new int { 0 };
    } catch (const std::bad_alloc&) {
        return true;
    }
    allocationsBeforeFailure = -1;
    return false;
}

using Values = std::vector<int>;

// Each way to add one node, given where the new node goes.
struct Adder {
    const char* name;
    void (*add)(DLL& list, int value);
};

const std::array<Adder, 3> adders { {
    { "insert", [](DLL& list, int value) { list.insert(value); } },
    { "push_front", [](DLL& list, int value) { list.push_front(value); } },
    { "insert(pos)",
      [](DLL& list, int value) {
          list.insert(std::next(list.cbegin(), list.getLength() / 2), value);
      } },
} };

class InsertWhenAllocationFails : public testing::TestWithParam<Values> {};

TEST_P(InsertWhenAllocationFails, ThrowsBadAllocAndLeavesTheListUntouched) {
    if (!ourOperatorsRun())
        GTEST_SKIP() << "operator new and delete are taken over here";
    for (const Adder& adder : adders) {
        SCOPED_TRACE(adder.name);
        DLL list(GetParam().begin(), GetParam().end());
        const Node* first = list.getFirst();
        const Node* last = list.getLast();

        allocationsBeforeFailure = 0;
        EXPECT_THROW(adder.add(list, 99), std::bad_alloc);
        EXPECT_EQ(allocationsBeforeFailure, -1) << "the failing allocation was the one tried";
        allocationsBeforeFailure = -1;
        EXPECT_EQ(brokenInvariant(list), "");
        EXPECT_EQ(list.getFirst(), first);
        EXPECT_EQ(list.getLast(), last);
        EXPECT_EQ(valuesOf(list), GetParam());

        adder.add(list, 99); // and the list still works
        EXPECT_EQ(brokenInvariant(list), "");
        EXPECT_EQ(list.getLength(), static_cast<int>(GetParam().size()) + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, InsertWhenAllocationFails,
                         testing::Values(Values {}, Values { 1 }, Values { 1, 2, 3 }));

// The constructors free every node they made when an allocation fails partway: from a range, a
// braced list, a count, and a copy.
TEST(ConstructionWhenAllocationFails, PropagatesAndLeavesNothingAllocated) {
    if (!ourOperatorsRun())
        GTEST_SKIP() << "operator new and delete are taken over here";
    const Values values { 1, 2, 3, 4 };
    const DLL source { 1, 2, 3, 4 };
    for (int made = 0; made < 4; ++made) {
        SCOPED_TRACE(testing::Message() << "failing after " << made << " nodes");
        const int before = liveBlocks;
        allocationsBeforeFailure = made;
        EXPECT_THROW(DLL(values.begin(), values.end()), std::bad_alloc);
        allocationsBeforeFailure = made;
        EXPECT_THROW((DLL { 1, 2, 3, 4 }), std::bad_alloc);
        allocationsBeforeFailure = made;
        EXPECT_THROW(static_cast<void>(DLL(4)), std::bad_alloc);
        allocationsBeforeFailure = made;
        EXPECT_THROW(static_cast<void>(DLL(4, 9)), std::bad_alloc);
        allocationsBeforeFailure = made;
        EXPECT_THROW(static_cast<void>(DLL { source }), std::bad_alloc);
        allocationsBeforeFailure = -1;
        EXPECT_EQ(liveBlocks, before);
    }
}

// Each member that makes nodes, on a given list: a source of three values (or a count of three).
struct Maker {
    const char* name;
    void (*make)(DLL& list);
};

const Values three { 7, 8, 9 };
const DLL threeList { 7, 8, 9 };

void readThree(DLL& list,
               void (*use)(DLL&, std::istream_iterator<int>, std::istream_iterator<int>)) {
    std::istringstream text { "7 8 9" };
    use(list, std::istream_iterator<int>(text), std::istream_iterator<int>());
}

const std::vector<Maker> makers {
    { "copy assignment", [](DLL& l) { l = threeList; } },
        { "= {...}",
          [](DLL& l) {
              l = { 7, 8, 9 };
          } },
        { "assign(n, v)", [](DLL& l) { l.assign(3, 7); } },
        { "assign(forward)", [](DLL& l) { l.assign(three.begin(), three.end()); } },
        { "assign(single pass)",
          [](DLL& l) { readThree(l, [](DLL& m, auto from, auto to) { m.assign(from, to); }); } },
        { "assign({...})",
          [](DLL& l) {
              l.assign({ 7, 8, 9 });
          } },
        { "insert(pos, n, v)", [](DLL& l) { l.insert(l.cend(), 3, 7); } },
        { "insert(pos, forward)",
          [](DLL& l) { l.insert(l.cbegin(), three.begin(), three.end()); } },
        { "insert(pos, single pass)",
          [](DLL& l) {
              readThree(l, [](DLL& m, auto from, auto to) { m.insert(m.cbegin(), from, to); });
          } },
        { "insert(pos, {...})",
          [](DLL& l) {
              l.insert(l.cend(), { 7, 8, 9 });
          } },
        { "emplace", [](DLL& l) { l.emplace(l.cbegin(), 7); } },
        { "emplace_back", [](DLL& l) { l.emplace_back(7); } },
        { "emplace_front", [](DLL& l) { l.emplace_front(); } },
        { "resize(n)", [](DLL& l) { l.resize(l.size() + 3); } },
        { "resize(n, v)", [](DLL& l) { l.resize(l.size() + 3, 7); } },
#if defined(__cpp_lib_ranges) && __cpp_lib_ranges >= 201911L
        { "append_range", [](DLL& l) { l.append_range(three); } },
        { "prepend_range", [](DLL& l) { l.prepend_range(three); } },
        { "insert_range", [](DLL& l) { l.insert_range(l.cbegin(), three); } },
        { "assign_range", [](DLL& l) { l.assign_range(three); } },
#endif
};

// The strong guarantee: whichever allocation fails, the list keeps the same nodes holding the
// same values, and whatever was made is freed.
TEST(EveryMakerWhenAllocationFails, LeavesTheListAsItWasAndNothingAllocated) {
    if (!ourOperatorsRun())
        GTEST_SKIP() << "operator new and delete are taken over here";
    for (const Maker& maker : makers) {
        for (const Values& values : { Values {}, Values { 1 }, Values { 1, 2, 3, 4, 5 } }) {
            SCOPED_TRACE(testing::Message() << maker.name << " on " << values.size() << " values");
            int needed = 0;
            {
                DLL list(values.begin(), values.end());
                const int before = allocations;
                maker.make(list);
                needed = allocations - before;
            }
            if (values.empty()) {
                EXPECT_GT(needed, 0) << "it made nothing to fail";
            }
            for (int succeeding = 0; succeeding < needed; ++succeeding) {
                SCOPED_TRACE(testing::Message() << "after " << succeeding << " allocations");
                DLL list(values.begin(), values.end());
                const std::vector<const Node*> nodes = nodesInOrder(list);
                const int before = liveBlocks;
                allocationsBeforeFailure = succeeding;
                EXPECT_THROW(maker.make(list), std::bad_alloc);
                allocationsBeforeFailure = -1;
                EXPECT_EQ(liveBlocks, before);
                EXPECT_EQ(brokenInvariant(list), "");
                EXPECT_EQ(nodesInOrder(list), nodes);
                EXPECT_EQ(valuesOf(list), values);
            }
        }
    }
}

// Assigning between lists of equal length, in every form, reuses every node and makes none.
TEST(AssignmentOfEqualLength, AllocatesNothing) {
    if (!ourOperatorsRun())
        GTEST_SKIP() << "operator new and delete are taken over here";
    DLL target { 1, 2, 3 };
    const DLL source { 4, 5, 6 };
    const int before = allocations;
    target = source;
    target.assign(3, 7);
    target.assign(source.begin(), source.end());
    target = { 7, 8, 9 };
    EXPECT_EQ(allocations - before, 0);
    EXPECT_EQ(valuesOf(target), (Values { 7, 8, 9 }));
}

// Sorting never fails for want of memory: without its array, or without std::stable_sort's
// buffer, it sorts anyway, and frees whatever it took.
TEST(SortWhenAllocationFails, SortsAnywayAndLeaksNothing) {
    if (!ourOperatorsRun())
        GTEST_SKIP() << "operator new and delete are taken over here";
    Values values;
    for (int i = 0; i < 200; ++i)
        values.push_back((i * 7919) % 101 - 50); // repeats, for stability
    for (int succeeding : { 0, 1, 2 }) {
        SCOPED_TRACE(testing::Message() << succeeding << " allocations succeed");
        const auto coarse = [](int a, int b) { return a / 10 < b / 10; };
        Values expected = values;
        std::stable_sort(expected.begin(), expected.end(), coarse);
        DLL list(values.begin(), values.end());
        const Node* front = list.getFirst();
        const int before = liveBlocks;
        allocationsBeforeFailure = succeeding;
        EXPECT_NO_THROW(list.sort(coarse));
        allocationsBeforeFailure = -1;
        EXPECT_EQ(liveBlocks, before);
        EXPECT_EQ(brokenInvariant(list), "");
        EXPECT_EQ(valuesOf(list), expected);
        EXPECT_NE(std::find(list.begin(), list.end(), front->data), list.end());
    }
}

// Long enough for the radix sort, with repeats and both signs.
Values radixInput() {
    Values values;
    for (int i = 0; i < 300; ++i)
        values.push_back((i * 7919) % 211 - 100);
    return values;
}

// The standard orders sort by radix with two arrays in one allocation; refused it, they sort with
// one array, and refused that too, in place. None of them throws or leaks.
TEST(SortWhenAllocationFails, ByAStandardOrderFallsBackAndSortsAnyway) {
    if (!ourOperatorsRun())
        GTEST_SKIP() << "operator new and delete are taken over here";
    const Values values = radixInput();
    for (const bool descending : { false, true }) {
        Values expected = values;
        if (descending)
            std::stable_sort(expected.begin(), expected.end(), std::greater<> {});
        else
            std::stable_sort(expected.begin(), expected.end());
        for (int succeeding = -1; succeeding <= 2; ++succeeding) {
            SCOPED_TRACE(testing::Message() << (descending ? "greater, " : "less, ") << succeeding
                                            << " allocations succeed");
            DLL list(values.begin(), values.end());
            const std::vector<const Node*> nodes = nodesInOrder(list);
            const int before = liveBlocks;
            const int made = allocations;
            allocationsBeforeFailure = succeeding;
            if (descending)
                EXPECT_NO_THROW(list.sort(std::greater<> {}));
            else
                EXPECT_NO_THROW(list.sort());
            allocationsBeforeFailure = -1;
            if (succeeding < 0) {
                EXPECT_EQ(allocations - made, 1) << "the radix sort asks for its arrays once";
            }
            EXPECT_EQ(liveBlocks, before);
            EXPECT_EQ(brokenInvariant(list), "");
            EXPECT_EQ(valuesOf(list), expected);
            std::vector<const Node*> after = nodesInOrder(list);
            std::vector<const Node*> had = nodes;
            std::sort(after.begin(), after.end());
            std::sort(had.begin(), had.end());
            EXPECT_EQ(after, had) << "the same nodes, relinked";
        }
    }
}

// The radix sort asks for its arrays once; the comparison path asks for its array and then for
// std::stable_sort's buffer. So one allocation shows which path an order took.
TEST(SortWorkingMemory, EveryStandardOrderSortsByRadixAndAnyOtherByComparison) {
    if (!ourOperatorsRun())
        GTEST_SKIP() << "operator new and delete are taken over here";
    const Values values = radixInput();
    const auto allocationsOf = [&values](auto sortIt) {
        DLL list(values.begin(), values.end());
        const int before = allocations;
        sortIt(list);
        return allocations - before;
    };
    EXPECT_EQ(allocationsOf([](DLL& l) { l.sort(); }), 1);
    EXPECT_EQ(allocationsOf([](DLL& l) { l.sort(std::less<> {}); }), 1);
    EXPECT_EQ(allocationsOf([](DLL& l) { l.sort(std::less<int> {}); }), 1);
    EXPECT_EQ(allocationsOf([](DLL& l) { l.sort(std::greater<> {}); }), 1);
    EXPECT_EQ(allocationsOf([](DLL& l) { l.sort(std::greater<int> {}); }), 1);
    EXPECT_GT(allocationsOf([](DLL& l) { l.sort([](int a, int b) { return a < b; }); }), 1);
}

// Sorted in place, a comparison that throws still leaves a whole list of the same nodes.
TEST(SortWhenAllocationFails, ThatACompareInterruptsKeepsEveryNode) {
    if (!ourOperatorsRun())
        GTEST_SKIP() << "operator new and delete are taken over here";
    const Values some { 9, 3, 7, 1, 8, 2, 6, 4, 5, 0, 3, 3, 9, 1, 2, 8, 7, 6, 5, 4,
                        0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 };
    Values values = some; // too long to sort on the stack
    for (int copies = 1; copies < 3; ++copies)
        values.insert(values.end(), some.begin(), some.end());
    for (int k : { 1, 10, 50, 100 }) {
        DLL list(values.begin(), values.end());
        int calls = 0;
        allocationsBeforeFailure = 0;
        EXPECT_THROW(list.sort([&calls, k](int a, int b) {
            if (++calls == k)
                throw std::runtime_error("comparison failed");
            return a < b;
        }),
                     std::runtime_error);
        allocationsBeforeFailure = -1;
        EXPECT_EQ(brokenInvariant(list), "");
        Values left = valuesOf(list);
        std::sort(left.begin(), left.end());
        Values all = values;
        std::sort(all.begin(), all.end());
        EXPECT_EQ(left, all) << "throwing at call " << k;
    }
}

// sort keeps no memory once it returns, on any path and at any length, and a long list sorts in
// blocks of one array: its working memory at most 8 bytes a node at a million, where two arrays
// took 16.
TEST(SortWorkingMemory, IsAllGivenBackAndAtMostEightBytesANodeWhenLong) {
    if (!ourOperatorsRun())
        GTEST_SKIP() << "operator new and delete are taken over here";
    const std::array<std::pair<const char*, std::function<void(DLL&)>>, 3> sorts { {
        { "sort()", [](DLL& list) { list.sort(); } },
        { "greater", [](DLL& list) { list.sort(std::greater<> {}); } },
        { "a caller's order", [](DLL& list) { list.sort([](int a, int b) { return a < b; }); } },
    } };
    for (const std::size_t length : { 50U, 1000U, 40000U, 1000000U }) {
        Values values(length);
        std::mt19937 random { 5 }; // NOLINT(cert-msc32-c,cert-msc51-cpp): the same values each run
        for (int& value : values)
            value = static_cast<int>(random());
        for (const auto& [name, sortIt] : sorts) {
            SCOPED_TRACE(testing::Message() << length << " values, " << name);
            DLL list(values.begin(), values.end());
            const std::size_t before = liveBytes;
            const int blocks = liveBlocks;
            largestAsked = 0;
            sortIt(list);
            EXPECT_EQ(liveBytes, before);
            EXPECT_EQ(liveBlocks, blocks);
            if (std::string(name) == "greater")
                EXPECT_TRUE(std::is_sorted(list.rbegin(), list.rend()));
            else
                EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
            if (length == 1000000 && std::string(name) != "a caller's order") {
                EXPECT_LE(static_cast<double>(largestAsked) / static_cast<double>(length), 8.0);
            }
        }
    }
}

// These relink nodes and never call for memory.
TEST(Relinking, AllocatesNothing) {
    if (!ourOperatorsRun())
        GTEST_SKIP() << "operator new and delete are taken over here";
    DLL a { 1, 3, 5, 7 };
    DLL b { 2, 4, 6 };
    const int before = allocations;
    a.merge(b);
    a.reverse();
    b.splice(b.cend(), a, a.cbegin());
    b.splice(b.cbegin(), a, a.cbegin(), std::next(a.cbegin(), 2));
    a.splice(a.cend(), b);
    const int made = allocations - before;
    EXPECT_EQ(made, 0);
    EXPECT_EQ(a.size(), 7U);
}

// Each way to remove nodes: from index `from`, `count` nodes, of a list 1..length.
struct RemovalCase {
    const char* name;
    int from;
    int count;
    void (*remove)(DLL& list);
    int length { 5 };
};

void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.name;
}

class RemovedNodes : public testing::TestWithParam<RemovalCase> {};

TEST_P(RemovedNodes, AreReleasedOnceEachWithBothLinksCleared) {
    if (!ourOperatorsRun())
        GTEST_SKIP() << "operator new and delete are taken over here";
    const RemovalCase& c = GetParam();
    DLL list;
    for (int value = 1; value <= c.length; ++value)
        list.push_back(value);
    watch(list, c.from, c.count);
    const int before = liveBlocks;
    c.remove(list);
    const int released = before - liveBlocks; // before the test's own allocations
    for (int i = 0; i < c.count; ++i) {
        SCOPED_TRACE(testing::Message() << "node " << c.from + i);
        const Watch& w = watches.at(static_cast<std::size_t>(i));
        ASSERT_EQ(w.releases, 1);
        EXPECT_EQ(w.links.next, nullptr);
        EXPECT_EQ(w.links.prev, nullptr);
    }
    watch(list, 0, 0);
    EXPECT_EQ(released, c.count);
    EXPECT_EQ(brokenInvariant(list), "");
    EXPECT_EQ(list.getLength(), c.length - c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Removals, RemovedNodes,
    testing::Values(
        RemovalCase { "DeletePositionFront", 0, 1, [](DLL& l) { l.deletePosition(0); } },
        RemovalCase { "DeletePositionMiddle", 2, 1, [](DLL& l) { l.deletePosition(2); } },
        RemovalCase { "DeletePositionBack", 4, 1, [](DLL& l) { l.deletePosition(4); } },
        RemovalCase { "DeleteValueFront", 0, 1, [](DLL& l) { l.deleteValue(1); } },
        RemovalCase { "DeleteValueMiddle", 2, 1, [](DLL& l) { l.deleteValue(3); } },
        RemovalCase { "DeleteValueBack", 4, 1, [](DLL& l) { l.deleteValue(5); } },
        RemovalCase { "EraseMiddle", 2, 1, [](DLL& l) { l.erase(std::next(l.cbegin(), 2)); } },
        RemovalCase { "PopFront", 0, 1, [](DLL& l) { l.pop_front(); } },
        RemovalCase { "PopBack", 4, 1, [](DLL& l) { l.pop_back(); } },
        RemovalCase { "EraseInnerRange", 1, 3,
                      [](DLL& l) { l.erase(std::next(l.cbegin()), std::prev(l.cend())); } },
        RemovalCase { "EraseSuffix", 3, 2,
                      [](DLL& l) { l.erase(std::next(l.cbegin(), 3), l.cend()); } },
        RemovalCase { "Clear", 0, 5, [](DLL& l) { l.clear(); } },
        RemovalCase { "OnlyNodeByPosition", 0, 1, [](DLL& l) { l.deletePosition(0); }, 1 },
        RemovalCase { "OnlyNodeByValue", 0, 1, [](DLL& l) { l.deleteValue(1); }, 1 },
        RemovalCase { "OnlyNodeErase", 0, 1, [](DLL& l) { l.erase(l.cbegin()); }, 1 },
        RemovalCase { "OnlyNodePopFront", 0, 1, [](DLL& l) { l.pop_front(); }, 1 },
        RemovalCase { "OnlyNodePopBack", 0, 1, [](DLL& l) { l.pop_back(); }, 1 },
        RemovalCase { "OnlyNodeClear", 0, 1, [](DLL& l) { l.clear(); }, 1 },
        RemovalCase { "RemoveMiddle", 2, 1, [](DLL& l) { l.remove(3); } },
        RemovalCase { "ResizeFromTheBack", 3, 2, [](DLL& l) { l.resize(3); } },
        RemovalCase { "ResizeFromTheFront", 1, 4, [](DLL& l) { l.resize(1); } },
        RemovalCase { "RemoveIfEnds", 3, 2,
                      [](DLL& l) { l.remove_if([](int v) { return v > 3; }); } },
        RemovalCase { "UniqueRun", 1, 3,
                      [](DLL& l) { l.unique([](int a, int b) { return a == 1 && b < 5; }); } }),
    [](const auto& test) { return std::string(test.param.name); });

// A cut of the back half or less is freed from the back, each node read once as it goes; a
// longer one is walked to from the front and freed from there.
TEST(ResizeThatShrinks, FreesFromTheNearerEnd) {
    if (!ourOperatorsRun())
        GTEST_SKIP() << "operator new and delete are taken over here";
    constexpr int length = 8;
    // kept, and whether the cut is the back half or less
    for (const auto& [kept, fromTheBack] : { std::pair { 0, false }, std::pair { 3, false },
                                             std::pair { 4, true }, std::pair { 7, true } }) {
        SCOPED_TRACE(testing::Message() << "resize(" << kept << ") of " << length);
        DLL list;
        for (int value = 1; value <= length; ++value)
            list.push_back(value);
        const int cut = length - kept;
        watch(list, kept, cut);
        list.resize(static_cast<std::size_t>(kept));
        for (int i = 0; i < cut; ++i)
            EXPECT_EQ(watches.at(static_cast<std::size_t>(i)).order, fromTheBack ? cut - i : i + 1)
                << "node " << kept + i;
        watch(list, 0, 0);
        EXPECT_EQ(brokenInvariant(list), "");
    }
}

} // namespace
