// Built as C++20: the list is a range that the ranges library accepts as bidirectional and sized.
#include "DoubleEndedLinkedList.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ranges>
#include <vector>

static_assert(std::ranges::bidirectional_range<DLL>);
static_assert(std::ranges::bidirectional_range<const DLL>);
static_assert(std::ranges::sized_range<DLL>);
static_assert(std::ranges::sized_range<const DLL>);
static_assert(std::ranges::common_range<DLL>);
static_assert(std::bidirectional_iterator<DLL::iterator>);
static_assert(std::bidirectional_iterator<DLL::const_iterator>);
static_assert(std::bidirectional_iterator<DLL::reverse_iterator>);
static_assert(std::bidirectional_iterator<DLL::const_reverse_iterator>);
static_assert(std::output_iterator<DLL::iterator, int>);
static_assert(!std::output_iterator<DLL::const_iterator, int>);
static_assert(std::sentinel_for<DLL::const_iterator, DLL::iterator>);

namespace {

// Views are left out: clang 14 cannot compile libstdc++ 12's, on any range.
TEST(RangesAlgorithms, SeeTheListsValuesAndSize) {
    DLL list;
    for (int value : { 4, 8, 15, 16 })
        list.insert(value);
    EXPECT_EQ(std::ranges::size(list), 4U);
    EXPECT_EQ(std::ranges::distance(list), 4);
    EXPECT_EQ(*std::ranges::find(list, 15), 15);
    EXPECT_TRUE(std::ranges::equal(list, std::vector<int> { 4, 8, 15, 16 }));
    std::ranges::fill(list, 7);
    EXPECT_EQ(std::ranges::count(std::as_const(list), 7), 4);
    EXPECT_TRUE(std::ranges::empty(DLL {}));
}

} // namespace
