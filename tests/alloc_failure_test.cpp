// A failed allocation must leave the list as it was. Its own executable, since it replaces
// the global operator new.
#include "DoubleEndedLinkedList.hpp"
#include "list_checks.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace {
bool failNextAllocation = false;
}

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
    std::free(block);
}
void operator delete(void* block, std::size_t /*size*/) noexcept {
    std::free(block);
}
// NOLINTEND(cppcoreguidelines-no-malloc)

namespace {

class InsertWhenAllocationFails : public testing::TestWithParam<std::vector<int>> {};

TEST_P(InsertWhenAllocationFails, ThrowsBadAllocAndLeavesTheListUntouched) {
    DLL list;
    for (int value : GetParam())
        list.insert(value);
    const Node* first = list.getFirst();
    const Node* last = list.getLast();

    bool threw = false;
    failNextAllocation = true;
    try {
        list.insert(99);
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    if (std::exchange(failNextAllocation, false))
        GTEST_SKIP() << "operator new is intercepted here (valgrind without "
                        "--soname-synonyms=somalloc=nouserintercepts?)";

    EXPECT_TRUE(threw);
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

} // namespace
