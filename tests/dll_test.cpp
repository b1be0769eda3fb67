#include "DoubleEndedLinkedList.hpp"
#include "list_checks.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using Values = std::vector<int>;

const Values demo { 0, 10, 20, 30, 40, 50, 60 };

void fill(DLL& list, const Values& values) {
    for (int value : values)
        list.insert(value);
}

TEST(NewList, IsEmptyAndDisplaysAnEmptyLine) {
    DLL list;
    EXPECT_EQ(brokenInvariant(list), "");
    EXPECT_EQ(list.getLength(), 0);
    CoutCapture out;
    list.display();
    EXPECT_EQ(out.take(), "\n");
}

TEST(Insert, AppendsAtTheBackKeepingEveryLink) {
    DLL list;
    Values expected;
    for (int value : { 3, -1, 3, INT_MAX, INT_MIN }) {
        list.insert(value);
        expected.push_back(value);
        ASSERT_EQ(brokenInvariant(list), "");
        ASSERT_EQ(valuesOf(list), expected);
    }
    EXPECT_EQ(list.getLast()->data, INT_MIN);
}

TEST(Insert, StartsAFreshChainOnAListThatWasEmptied) {
    DLL list;
    list.insert(1);
    list.deletePosition(0);
    list.insert(2);
    list.insert(3);
    EXPECT_EQ(brokenInvariant(list), "");
    EXPECT_EQ(valuesOf(list), (Values { 2, 3 }));
}

struct DisplayCase {
    const char* name;
    Values values;
    std::string line;
};

void PrintTo(const DisplayCase& c, std::ostream* os) {
    *os << c.name;
}

class Display : public testing::TestWithParam<DisplayCase> {};

TEST_P(Display, PrintsEveryValueFollowedByAnArrowThenFlushesALine) {
    DLL list;
    fill(list, GetParam().values);
    CoutCapture out;
    list.display();
    EXPECT_EQ(out.take(), GetParam().line);
    EXPECT_EQ(valuesOf(list), GetParam().values) << "display must not change the list";
}

INSTANTIATE_TEST_SUITE_P(Lists, Display,
                         testing::Values(DisplayCase { "Empty", {}, "\n" },
                                         DisplayCase { "One", { 7 }, "7->\n" },
                                         DisplayCase { "Three", { 0, 10, 20 }, "0->10->20->\n" },
                                         DisplayCase { "Negative", { -3, 4 }, "-3->4->\n" },
                                         DisplayCase { "Extremes",
                                                       { INT_MIN, INT_MAX, 0 },
                                                       "-2147483648->2147483647->0->\n" }),
                         [](const auto& test) { return std::string(test.param.name); });

// Lines far longer than any buffer display might use, with entries of every width, so that
// chunk boundaries fall inside and between entries.
TEST(DisplayOfALongList, WritesTheSameBytesAsStreamingEachValue) {
    Values mixed;
    for (unsigned i = 0; i < 5000; ++i) {
        const auto magnitude = static_cast<int>(i * 2654435761U >> (1 + i % 31)); // any width
        mixed.push_back(i % 2 == 0 ? magnitude : -magnitude);
    }
    for (const Values& values : { mixed, Values(3000, INT_MIN), Values(3000, 7) }) {
        DLL list;
        fill(list, values);
        std::string expected;
        for (int value : values)
            expected += std::to_string(value) + "->";
        CoutCapture out;
        list.display();
        EXPECT_EQ(out.take(), expected + "\n");
    }
}

struct RemovalCase {
    const char* name;
    Values before;
    int argument;
    Values after;
    std::string output;
};

void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.name;
}

std::string caseName(const testing::TestParamInfo<RemovalCase>& info) {
    return info.param.name;
}

// Builds c.before, applies one removal, and checks what it printed and what is left.
void expectRemoval(const RemovalCase& c, void (DLL::*remove)(int)) {
    DLL list;
    fill(list, c.before);
    CoutCapture out;
    (list.*remove)(c.argument);
    EXPECT_EQ(out.take(), c.output);
    EXPECT_EQ(brokenInvariant(list), "");
    EXPECT_EQ(list.getLength(), static_cast<int>(c.after.size()));
    EXPECT_EQ(valuesOf(list), c.after);
}

class DeletePosition : public testing::TestWithParam<RemovalCase> {};

TEST_P(DeletePosition, RemovesTheNodeAtTheIndexOrReportsAnInvalidIndex) {
    expectRemoval(GetParam(), &DLL::deletePosition);
}

const std::string invalid = "Invalid Index\n";

INSTANTIATE_TEST_SUITE_P(
    Indexes, DeletePosition,
    testing::Values(RemovalCase { "EmptyList", {}, 0, {}, invalid },
                    RemovalCase { "OnlyNode", { 5 }, 0, {}, "" },
                    RemovalCase { "FrontOfTwo", { 5, 7 }, 0, { 7 }, "" },
                    RemovalCase { "BackOfTwo", { 5, 7 }, 1, { 5 }, "" },
                    RemovalCase { "Front", demo, 0, { 10, 20, 30, 40, 50, 60 }, "" },
                    RemovalCase { "SecondNode", demo, 1, { 0, 20, 30, 40, 50, 60 }, "" },
                    RemovalCase { "Middle", demo, 4, { 0, 10, 20, 30, 50, 60 }, "" },
                    RemovalCase { "NextToBack", demo, 5, { 0, 10, 20, 30, 40, 60 }, "" },
                    RemovalCase { "Back", demo, 6, { 0, 10, 20, 30, 40, 50 }, "" },
                    RemovalCase { "AtLength", demo, 7, demo, invalid },
                    RemovalCase { "IntMax", demo, INT_MAX, demo, invalid },
                    RemovalCase { "MinusOne", demo, -1, demo, invalid },
                    RemovalCase { "IntMin", demo, INT_MIN, demo, invalid }),
    caseName);

TEST(DeletePositionSequence, EmptiesAListFromBothEnds) {
    DLL list;
    fill(list, { 1, 2, 3, 4 });
    CoutCapture out;
    for (int index : { 3, 0, 1, 0 }) {
        list.deletePosition(index);
        ASSERT_EQ(brokenInvariant(list), "");
    }
    EXPECT_EQ(list.getLength(), 0);
    list.deletePosition(0);
    EXPECT_EQ(out.take(), invalid);
}

class DeleteValue : public testing::TestWithParam<RemovalCase> {};

TEST_P(DeleteValue, RemovesOnlyTheFirstMatchAndIsSilent) {
    expectRemoval(GetParam(), &DLL::deleteValue);
}

INSTANTIATE_TEST_SUITE_P(Values, DeleteValue,
                         testing::Values(RemovalCase { "EmptyList", {}, 5, {}, "" },
                                         RemovalCase { "Absent", demo, 70, demo, "" },
                                         RemovalCase { "OnlyNode", { 5 }, 5, {}, "" },
                                         RemovalCase {
                                             "FirstOfDuplicates", { 5, 7, 5 }, 5, { 7, 5 }, "" },
                                         RemovalCase { "Middle", { 5, 7, 5 }, 7, { 5, 5 }, "" },
                                         RemovalCase { "Back", { 1, 2, 3 }, 3, { 1, 2 }, "" },
                                         RemovalCase { "Negative", { 1, -1 }, -1, { 1 }, "" }),
                         caseName);

TEST(Ownership, ListsCannotBeCopiedButMoveWithoutThrowing) {
    static_assert(!std::is_copy_constructible_v<DLL>);
    static_assert(!std::is_copy_assignable_v<DLL>);
    static_assert(std::is_nothrow_move_constructible_v<DLL>);
    static_assert(std::is_nothrow_move_assignable_v<DLL>);
}

TEST(Ownership, MoveConstructionTakesTheNodesAndLeavesTheSourceEmptyAndUsable) {
    DLL source;
    fill(source, { 1, 2, 3 });
    const Node* front = source.getFirst();
    DLL target { std::move(source) };
    EXPECT_EQ(target.getFirst(), front) << "nodes must be taken over, not copied";
    EXPECT_EQ(valuesOf(target), (Values { 1, 2, 3 }));
    EXPECT_EQ(brokenInvariant(target), "");
    EXPECT_EQ(brokenInvariant(source), ""); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(source.getLength(), 0);
    source.insert(9);
    EXPECT_EQ(valuesOf(source), (Values { 9 }));
}

TEST(Ownership, MoveAssignmentReplacesTheOldNodes) {
    DLL source;
    fill(source, { 1, 2 });
    DLL target;
    fill(target, { 7, 8, 9 });
    target = std::move(source);
    EXPECT_EQ(valuesOf(target), (Values { 1, 2 }));
    EXPECT_EQ(brokenInvariant(target), "");
    EXPECT_EQ(source.getLength(), 0); // NOLINT(bugprone-use-after-move)
}

TEST(Ownership, SelfMoveAssignmentKeepsTheList) {
    DLL list;
    fill(list, { 1, 2 });
    DLL& alias = list;
    list = std::move(alias);
    EXPECT_EQ(brokenInvariant(list), "");
    EXPECT_EQ(valuesOf(list), (Values { 1, 2 }));
}

TEST(Destruction, ReleasesAMillionNodesWithoutDeepRecursion) {
    {
        DLL list;
        for (int i = 0; i < 1'000'000; ++i)
            list.insert(i);
    } // a recursive teardown would overflow the stack here
}

} // namespace
