// The operations that relink nodes: reverse, sort, merge, splice, remove, remove_if and unique.
// Each keeps its nodes (an iterator stays on its value) and makes or frees none but those it
// removes.
#include "DoubleEndedLinkedList.hpp"
#include "list_checks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <list>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using Values = std::vector<int>;

DLL listOf(const Values& values) {
    return { values.begin(), values.end() };
}

// Each node's address, keyed by the node, with the value it held; a relinking operation must
// leave every node it kept holding the same value.
std::map<const Node*, int> nodesOf(const DLL& list) {
    std::map<const Node*, int> nodes;
    for (const Node* node = list.getFirst(); node != nullptr; node = node->nextNode)
        nodes[node] = node->data;
    return nodes;
}

// Checks the list's invariants, its values both ways, and that it holds exactly `nodes`.
void expectList(const DLL& list, const Values& values, const std::map<const Node*, int>& nodes) {
    EXPECT_EQ(brokenInvariant(list), "");
    EXPECT_EQ(valuesOf(list), values);
    EXPECT_EQ(Values(list.crbegin(), list.crend()), Values(values.rbegin(), values.rend()));
    EXPECT_EQ(nodesOf(list), nodes) << "the same nodes with the same values, none made or freed";
}

const Values several { 5, -1, 3, 3, INT_MIN, 9, 0, INT_MAX, 3, -1 };

TEST(Reverse, ReversesTheOrderByRelinkingTheSameNodes) {
    for (const Values& values : { Values {}, Values { 1 }, Values { 1, 2 }, several }) {
        DLL list = listOf(values);
        const auto nodes = nodesOf(list);
        list.reverse();
        expectList(list, Values(values.rbegin(), values.rend()), nodes);
        list.reverse();
        expectList(list, values, nodes);
    }
}

// Values in a length the array path takes and one the stack path takes, in orders that sorts
// handle differently.
std::vector<Values> sortInputs() {
    std::mt19937 random { 7 }; // NOLINT(cert-msc32-c,cert-msc51-cpp): the same values each run
    Values shuffled(500);
    std::iota(shuffled.begin(), shuffled.end(), -250);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    Values repeats(300);
    for (int& value : repeats)
        value = static_cast<int>(random() % 7) - 3;
    Values ascending(100);
    std::iota(ascending.begin(), ascending.end(), 0);
    const Values descending(ascending.rbegin(), ascending.rend());
    return { {},
             { 1 },
             { 2, 1 },
             { 1, 2 },
             several,
             Values(32, 4),
             { Values(shuffled.begin(), shuffled.begin() + 33) },
             shuffled,
             repeats,
             ascending,
             descending,
             { Values(shuffled.begin(), shuffled.begin() + 96) }, // the longest sorted on the stack
             { Values(shuffled.begin(), shuffled.begin() + 97) } };
}

// Orders to sort by; the coarse one makes many values equal, which shows stability.
const std::vector<std::pair<const char*, std::function<bool(int, int)>>> orders {
    { "less", std::less<> {} },
    { "greater", std::greater<> {} },
    { "coarse", [](int a, int b) { return a / 8 < b / 8; } },
};

TEST(Sort, OrdersStablyAndEveryIteratorStaysOnItsValue) {
    for (const Values& values : sortInputs()) {
        for (const auto& [name, order] : orders) {
            SCOPED_TRACE(testing::Message() << name << ", " << values.size() << " values");
            DLL list = listOf(values);
            const auto nodes = nodesOf(list);
            std::vector<std::pair<DLL::iterator, int>> held;
            for (auto it = list.begin(); it != list.end(); ++it)
                held.emplace_back(it, *it);
            Values expected = values;
            std::stable_sort(expected.begin(), expected.end(), order);

            list.sort(order);

            expectList(list, expected, nodes);
            for (const auto& [it, value] : held)
                ASSERT_EQ(*it, value);
        }
    }
}

// The standard orders sort by radix, past the lengths sorted on the stack: equal values must
// keep their nodes' order, whichever bytes the values share (a pass for a byte that every value
// shares is skipped, and the nodes are linked in chains by the highest byte that differs), and
// whether a pass moves the entries from both ends of their array or, for a long one, from one.
std::vector<Values> radixInputs() {
    std::vector<Values> inputs = sortInputs();
    std::mt19937 random { 11 }; // NOLINT(cert-msc32-c,cert-msc51-cpp): the same values each run
    Values extremes;
    for (int i = 0; i < 200; ++i) {
        const std::array<int, 9> picks { INT_MIN,     INT_MAX,     -1,  0,   1,
                                         INT_MIN + 1, INT_MAX - 1, 256, -256 };
        extremes.push_back(picks.at(random() % picks.size()));
    }
    Values anyInt(2000);
    for (int& value : anyInt)
        value = static_cast<int>(random());
    Values lowByte(101); // only the lowest byte differs
    for (int& value : lowByte)
        value = static_cast<int>(random() % 256);
    Values highByte(100); // only the highest byte differs, negatives among them
    for (int& value : highByte)
        value = static_cast<int>(random() % 256 << 24);
    Values outerBytes(301); // the middle bytes are shared, the lowest and highest differ
    for (int& value : outerBytes)
        value = static_cast<int>(random() % 4 << 24 | random() % 4);
    Values oneEnded(40001); // moved from one end only, past the length moved from both
    for (int& value : oneEnded)
        value = static_cast<int>(random() % 20000) - 10000;
    inputs.insert(inputs.end(),
                  { extremes, anyInt, lowByte, highByte, outerBytes, Values(200, -7), oneEnded });
    // Past that length the gather makes the lowest byte's pass and the entries keep no lowest
    // byte: the same shapes again, as long.
    for (const Values& shape : { lowByte, highByte, outerBytes, extremes }) {
        Values longer(40001);
        for (int& value : longer)
            value = shape.at(random() % shape.size());
        inputs.push_back(longer);
    }
    inputs.emplace_back(40001, -7);
    return inputs;
}

template <class Order> void expectStableRadixSort(const Values& values, const char* name) {
    SCOPED_TRACE(testing::Message() << name << ", " << values.size() << " values");
    DLL list = listOf(values);
    std::vector<std::pair<int, const Node*>> expected;
    for (const Node* node = list.getFirst(); node != nullptr; node = node->nextNode)
        expected.emplace_back(node->data, node);
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return Order {}(a.first, b.first); });
    if constexpr (std::is_same_v<Order, std::less<>>)
        list.sort();
    else
        list.sort(Order {});
    EXPECT_EQ(brokenInvariant(list), "");
    std::vector<std::pair<int, const Node*>> sorted;
    for (const Node* node = list.getFirst(); node != nullptr; node = node->nextNode)
        sorted.emplace_back(node->data, node);
    EXPECT_EQ(sorted, expected);
}

TEST(Sort, ByAStandardOrderKeepsEqualValuesInTheirNodesOrder) {
    for (const Values& values : radixInputs()) {
        expectStableRadixSort<std::less<>>(values, "sort()");
        expectStableRadixSort<std::less<int>>(values, "less<int>");
        expectStableRadixSort<std::greater<>>(values, "greater<>");
        expectStableRadixSort<std::greater<int>>(values, "greater<int>");
    }
}

// Sort's entries hold each node's distance from the first in 32 bits, in steps of a node's
// alignment. A node farther away, here one on the stack, must still sort, whatever the path.
// A node on the stack lies far above the heap's nodes: in the middle of the list it is far
// above the first node, and as the first node every other lies far below it.
TEST(Sort, SortsANodeThatLiesFarFromTheOthers) {
    const auto address = [](const Node* node) {
        return reinterpret_cast<std::intptr_t>(node); // NOLINT(*-reinterpret-cast)
    };
    // in takes out's place in the list.
    const auto swapIn = [](DLL& list, const Node* out, Node* in) {
        *in = *out;
        if (in->prevNode != nullptr)
            in->prevNode->nextNode = in;
        else
            dll::ListAccess::setFirst(list, in);
        if (in->nextNode != nullptr)
            in->nextNode->prevNode = in;
        else
            dll::ListAccess::setLast(list, in);
    };
    const std::array<std::function<void(DLL&)>, 3> sorts {
        [](DLL& list) { list.sort(); },
        [](DLL& list) { list.sort(std::greater<>()); },
        [](DLL& list) { list.sort([](int a, int b) { return a < b; }); },
    };
    for (const bool farFirst : { false, true }) {
        for (const int length : { 30, 100, 40000 }) {
            for (std::size_t way = 0; way < sorts.size(); ++way) {
                SCOPED_TRACE(testing::Message() << length << " values, sort " << way << ", far "
                                                << (farFirst ? "first" : "middle") << " node");
                Values values(static_cast<std::size_t>(length));
                std::iota(values.begin(), values.end(), 0);
                Values expected = values;
                if (way == 1)
                    std::reverse(expected.begin(), expected.end());
                std::mt19937 random { 3 }; // NOLINT(cert-msc32-c,cert-msc51-cpp): the same each run
                std::shuffle(values.begin(), values.end(), random);
                DLL list = listOf(values);
                const Node* chosen = list.getFirst();
                while (!farFirst && chosen->data != length / 2)
                    chosen = chosen->nextNode;
                Node* const near = const_cast<Node*>(chosen); // NOLINT: swapped out by hand
                const Node* other = farFirst ? list.getLast() : list.getFirst();
                Node far = *near;
                const std::intptr_t reach = std::intptr_t { INT32_MAX } * alignof(Node);
                if (std::abs(address(&far) - address(other)) <= reach)
                    GTEST_SKIP() << "the stack lies near the heap here";
                swapIn(list, near, &far);

                sorts.at(way)(list);

                ASSERT_EQ(brokenInvariant(list), "");
                ASSERT_EQ(valuesOf(list), expected);
                swapIn(list, &far, near); // the node on the stack must not be freed
            }
        }
    }
}

TEST(Sort, WithoutAComparatorSortsAscending) {
    DLL list = listOf(several);
    list.sort();
    Values expected = several;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(valuesOf(list), expected);
    EXPECT_EQ(brokenInvariant(list), "");
}

// Throws on its k-th call, so that every point of an operation can be made to fail.
struct ThrowsOnCall {
    int k;
    int* calls;
    void count() const {
        if (++*calls == k)
            throw std::runtime_error("comparison failed");
    }
    bool operator()(int a, int b) const {
        count();
        return a < b;
    }
    bool operator()(int a) const {
        count();
        return a % 2 == 0;
    }
};

Values sorted(Values values) {
    std::sort(values.begin(), values.end());
    return values;
}

TEST(Sort, ThatACompareInterruptsKeepsEveryNode) {
    for (const Values& values : { several, sortInputs()[7] }) {
        int needed = 0; // the calls a whole sort makes
        listOf(values).sort(ThrowsOnCall { 0, &needed });
        for (int k : { 1, 2, needed / 2, needed - 1, needed }) {
            SCOPED_TRACE(testing::Message() << values.size() << " values, throwing at call " << k);
            DLL list = listOf(values);
            const auto nodes = nodesOf(list);
            int calls = 0;
            EXPECT_THROW(list.sort(ThrowsOnCall { k, &calls }), std::runtime_error);
            EXPECT_EQ(brokenInvariant(list), "");
            EXPECT_EQ(nodesOf(list), nodes);
            EXPECT_EQ(sorted(valuesOf(list)), sorted(values));
        }
    }
}

struct MergeCase {
    const char* name;
    Values ours;
    Values theirs;
};

void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.name;
}

class Merge : public testing::TestWithParam<MergeCase> {};

// The coarse order makes 10 to 19 equal, so ties show whose nodes come first.
TEST_P(Merge, LinksInTheOtherListsNodesStablyAndLeavesItEmpty) {
    const auto coarse = [](int a, int b) { return a / 10 < b / 10; };
    DLL ours = listOf(GetParam().ours);
    DLL theirs = listOf(GetParam().theirs);
    auto nodes = nodesOf(ours);
    nodes.merge(nodesOf(theirs));
    std::vector<std::pair<DLL::iterator, int>> held;
    for (auto it = theirs.begin(); it != theirs.end(); ++it)
        held.emplace_back(it, *it);
    Values expected;
    std::merge(GetParam().ours.begin(), GetParam().ours.end(), GetParam().theirs.begin(),
               GetParam().theirs.end(), std::back_inserter(expected), coarse);

    ours.merge(theirs, coarse);

    expectList(ours, expected, nodes);
    expectList(theirs, {}, {});
    for (const auto& [it, value] : held) // other's iterators walk the list that took them
        EXPECT_EQ(*it, value);
    if (!held.empty()) {
        const auto from = std::distance(ours.begin(), held.front().first);
        EXPECT_EQ(Values(held.front().first, ours.end()),
                  Values(expected.begin() + from, expected.end()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, Merge,
    testing::Values(MergeCase { "BothEmpty", {}, {} }, MergeCase { "IntoEmpty", {}, { 1, 2 } },
                    MergeCase { "FromEmpty", { 1, 2 }, {} },
                    MergeCase { "Interleaved", { 1, 30, 50 }, { 20, 40, 60, 70 } },
                    MergeCase { "AllBefore", { 50, 60 }, { 1, 2, 3 } },
                    MergeCase { "AllAfter", { 1, 2 }, { 50, 60 } },
                    MergeCase { "TiesOursFirst", { 10, 12, 30 }, { 11, 13, 14, 31 } },
                    MergeCase { "Negative", { INT_MIN, -5, 0 }, { -100, -1, INT_MAX } }),
    [](const auto& test) { return std::string(test.param.name); });

// As std::list::merge promises: each comparison settles where one node goes.
TEST(Merge, MakesAtMostNPlusMMinusOneComparisons) {
    std::mt19937 random { 5 }; // NOLINT(cert-msc32-c,cert-msc51-cpp): the same values each run
    for (int round = 0; round < 200; ++round) {
        Values ours(random() % 12);
        Values theirs(random() % 12);
        for (Values* values : { &ours, &theirs }) {
            for (int& value : *values)
                value = static_cast<int>(random() % 10);
            std::sort(values->begin(), values->end());
        }
        DLL list = listOf(ours);
        DLL other = listOf(theirs);
        std::size_t comparisons = 0;
        list.merge(other, [&comparisons](int a, int b) {
            ++comparisons;
            return a < b;
        });
        Values expected = ours;
        expected.insert(expected.end(), theirs.begin(), theirs.end());
        std::stable_sort(expected.begin(), expected.end());
        EXPECT_EQ(valuesOf(list), expected);
        if (!ours.empty() && !theirs.empty()) {
            EXPECT_LE(comparisons, ours.size() + theirs.size() - 1)
                << testing::PrintToString(ours) << " and " << testing::PrintToString(theirs);
        } else {
            EXPECT_EQ(comparisons, 0U);
        }
    }
}

TEST(MergeWithItself, ChangesNothing) {
    DLL list { 1, 2, 3 };
    const auto nodes = nodesOf(list);
    list.merge(list);
    expectList(list, { 1, 2, 3 }, nodes);
    list.merge(DLL { 0, 4 }); // and from a temporary
    EXPECT_EQ(valuesOf(list), (Values { 0, 1, 2, 3, 4 }));
}

TEST(Merge, ThatACompareInterruptsKeepsEveryNodeInOneOfTheLists) {
    for (int k : { 1, 2, 3, 4, 6 }) {
        SCOPED_TRACE(testing::Message() << "throwing at call " << k);
        DLL ours { 1, 3, 5, 7 };
        DLL theirs { 2, 4, 6, 8 };
        auto nodes = nodesOf(ours);
        nodes.merge(nodesOf(theirs));
        int calls = 0;
        EXPECT_THROW(ours.merge(theirs, ThrowsOnCall { k, &calls }), std::runtime_error);
        EXPECT_EQ(brokenInvariant(ours), "");
        EXPECT_EQ(brokenInvariant(theirs), "");
        auto now = nodesOf(ours);
        now.merge(nodesOf(theirs));
        EXPECT_EQ(now, nodes);
    }
}

TEST(Merge, ThatWouldPassMaxSizeThrowsLengthErrorAndChangesNothing) {
    DLL ours { 1, 3 };
    DLL theirs { 2 };
    dll::ListAccess::setLength(ours, INT_MAX);
    EXPECT_THROW(ours.merge(theirs), std::length_error);
    EXPECT_THROW(ours.splice(ours.cend(), theirs), std::length_error);
    EXPECT_THROW(ours.splice(ours.cend(), theirs, theirs.cbegin()), std::length_error);
    EXPECT_THROW(ours.splice(ours.cend(), theirs, theirs.cbegin(), theirs.cend()),
                 std::length_error);
    dll::ListAccess::setLength(ours, 2);
    EXPECT_EQ(valuesOf(ours), (Values { 1, 3 }));
    EXPECT_EQ(valuesOf(theirs), Values { 2 });
    EXPECT_EQ(brokenInvariant(theirs), "");
}

// A splice between two lists: [from, to) of b's nodes (to = -1 means the whole list) go before
// position `at` of a.
struct SpliceCase {
    const char* name;
    Values a;
    Values b;
    int at;
    int from;
    int to;
    Values aAfter;
    Values bAfter;
};

void PrintTo(const SpliceCase& c, std::ostream* os) {
    *os << c.name;
}

class Splice : public testing::TestWithParam<SpliceCase> {};

TEST_P(Splice, MovesTheNodesWithoutMakingOrFreeingAny) {
    const SpliceCase& c = GetParam();
    DLL a = listOf(c.a);
    DLL b = listOf(c.b);
    auto nodes = nodesOf(a);
    nodes.merge(nodesOf(b));
    const auto pos = std::next(a.cbegin(), c.at);
    if (c.to < 0) {
        a.splice(pos, b);
    } else if (c.to == c.from + 1) {
        a.splice(pos, b, std::next(b.cbegin(), c.from));
    } else {
        a.splice(pos, b, std::next(b.cbegin(), c.from), std::next(b.cbegin(), c.to));
    }
    auto now = nodesOf(a);
    now.merge(nodesOf(b));
    EXPECT_EQ(now, nodes);
    EXPECT_EQ(brokenInvariant(a), "");
    EXPECT_EQ(brokenInvariant(b), "");
    EXPECT_EQ(valuesOf(a), c.aAfter);
    EXPECT_EQ(valuesOf(b), c.bAfter);
    EXPECT_EQ(Values(a.crbegin(), a.crend()), Values(c.aAfter.rbegin(), c.aAfter.rend()));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, Splice,
    testing::Values(
        SpliceCase { "WholeAtFront", { 1, 2 }, { 8, 9 }, 0, 0, -1, { 8, 9, 1, 2 }, {} },
        SpliceCase { "WholeInMiddle", { 1, 2 }, { 8, 9 }, 1, 0, -1, { 1, 8, 9, 2 }, {} },
        SpliceCase { "WholeAtEnd", { 1, 2 }, { 8, 9 }, 2, 0, -1, { 1, 2, 8, 9 }, {} },
        SpliceCase { "WholeIntoEmpty", {}, { 8, 9 }, 0, 0, -1, { 8, 9 }, {} },
        SpliceCase { "WholeOfEmpty", { 1, 2 }, {}, 1, 0, -1, { 1, 2 }, {} },
        SpliceCase { "NodeFromFront", { 1, 2 }, { 7, 8, 9 }, 1, 0, 1, { 1, 7, 2 }, { 8, 9 } },
        SpliceCase { "NodeFromMiddle", { 1, 2 }, { 7, 8, 9 }, 0, 1, 2, { 8, 1, 2 }, { 7, 9 } },
        SpliceCase { "NodeFromBack", { 1, 2 }, { 7, 8, 9 }, 2, 2, 3, { 1, 2, 9 }, { 7, 8 } },
        SpliceCase { "OnlyNodeIntoEmpty", {}, { 7 }, 0, 0, 1, { 7 }, {} },
        SpliceCase { "EmptyRange", { 1 }, { 7, 8 }, 0, 1, 1, { 1 }, { 7, 8 } },
        SpliceCase {
            "RangeFromFront", { 1, 2 }, { 6, 7, 8, 9 }, 1, 0, 2, { 1, 6, 7, 2 }, { 8, 9 } },
        SpliceCase {
            "RangeFromMiddle", { 1, 2 }, { 6, 7, 8, 9 }, 2, 1, 3, { 1, 2, 7, 8 }, { 6, 9 } },
        SpliceCase { "RangeToEnd", { 1 }, { 6, 7, 8, 9 }, 0, 2, 4, { 8, 9, 1 }, { 6, 7 } },
        SpliceCase { "WholeAsRange", {}, { 6, 7, 8 }, 0, 0, 3, { 6, 7, 8 }, {} }),
    [](const auto& test) { return std::string(test.param.name); });

// The overloads that take the other list as an rvalue move the same nodes as those taking it
// as an lvalue; a temporary's whole list stays with the list that took it. A list given as an
// rvalue keeps what was not spliced, as std::list's does.
DLL&& asRvalue(DLL& list) {
    return std::move(list);
}

TEST(SpliceFromAnRvalue, MovesTheSameNodesAsFromAnLvalue) {
    DLL a { 1, 2 };
    a.splice(std::next(a.cbegin()), DLL { 8, 9 });
    EXPECT_EQ(brokenInvariant(a), "");
    EXPECT_EQ(valuesOf(a), (Values { 1, 8, 9, 2 }));

    DLL b { 5, 6, 7 };
    const Node* six = b.getFirst()->nextNode;
    a.splice(a.cbegin(), asRvalue(b), std::next(b.cbegin()));
    EXPECT_EQ(a.getFirst(), six);
    EXPECT_EQ(valuesOf(b), (Values { 5, 7 }));

    const Node* five = b.getFirst();
    a.splice(a.cend(), asRvalue(b), b.cbegin(), b.cend());
    EXPECT_EQ(a.getLast()->prevNode, five);
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(brokenInvariant(a), "");
    EXPECT_EQ(brokenInvariant(b), "");
    EXPECT_EQ(valuesOf(a), (Values { 6, 1, 8, 9, 2, 5, 7 }));
}

// Within one list: [from, to) go before position `at`; at outside the range.
struct MoveCase {
    const char* name;
    int at;
    int from;
    int to;
    Values after;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class SpliceWithinAList : public testing::TestWithParam<MoveCase> {};

TEST_P(SpliceWithinAList, MovesTheNodesAsStdListDoes) {
    const MoveCase& c = GetParam();
    const Values before { 0, 1, 2, 3, 4 };
    DLL list = listOf(before);
    std::list<int> model(before.begin(), before.end());
    const auto nodes = nodesOf(list);
    const auto at = [&](auto& l, int i) { return std::next(l.begin(), i); };
    if (c.to == c.from + 1) {
        list.splice(at(list, c.at), list, at(list, c.from));
        model.splice(at(model, c.at), model, at(model, c.from));
    } else {
        list.splice(at(list, c.at), list, at(list, c.from), at(list, c.to));
        model.splice(at(model, c.at), model, at(model, c.from), at(model, c.to));
    }
    expectList(list, c.after, nodes);
    EXPECT_EQ(valuesOf(list), Values(model.begin(), model.end())) << "as std::list does";
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SpliceWithinAList,
    testing::Values(MoveCase { "NodeToFront", 0, 3, 4, { 3, 0, 1, 2, 4 } },
                    MoveCase { "NodeToEnd", 5, 1, 2, { 0, 2, 3, 4, 1 } },
                    MoveCase { "NodeBeforeItself", 2, 2, 3, { 0, 1, 2, 3, 4 } },
                    MoveCase { "NodeBeforeItsNext", 3, 2, 3, { 0, 1, 2, 3, 4 } },
                    MoveCase { "BackToFront", 0, 4, 5, { 4, 0, 1, 2, 3 } },
                    MoveCase { "FrontToEnd", 5, 0, 1, { 1, 2, 3, 4, 0 } },
                    MoveCase { "RangeForward", 5, 0, 2, { 2, 3, 4, 0, 1 } },
                    MoveCase { "RangeBackward", 1, 3, 5, { 0, 3, 4, 1, 2 } },
                    MoveCase { "RangeInPlace", 3, 1, 3, { 0, 1, 2, 3, 4 } }),
    [](const auto& test) { return std::string(test.param.name); });

// Moving nodes within a list does not grow it, so a list at max_size() moves them too.
TEST(SpliceWithinAList, MovesNodesInAListOfMaxSize) {
    DLL list { 0, 1, 2, 3 };
    dll::ListAccess::setLength(list, INT_MAX);
    const auto at = [&list](int i) { return std::next(list.cbegin(), i); };
    EXPECT_NO_THROW(list.splice(list.cbegin(), list, at(3)));
    EXPECT_NO_THROW(list.splice(list.cend(), list, at(0), at(2)));
    EXPECT_EQ(list.getLength(), INT_MAX);
    dll::ListAccess::setLength(list, 4);
    EXPECT_EQ(brokenInvariant(list), "");
    EXPECT_EQ(valuesOf(list), (Values { 1, 2, 3, 0 }));
}

// Iterators to moved nodes walk the list that took them; the end reached through them is the
// end of the list they came from, so stepping back from it reaches that list's back.
TEST(SpliceIterators, FollowTheirNodesAndReachTheOldListsEnd) {
    DLL a { 1, 2 };
    DLL b { 7, 8, 9 };
    const auto eight = std::next(b.begin());
    a.splice(a.cend(), b, eight, b.cend());
    EXPECT_EQ(Values(eight, a.end()), (Values { 8, 9 }));
    EXPECT_EQ(*std::prev(eight), 2) << "and backwards through a's nodes";
    auto reached = std::next(eight, 2);
    EXPECT_TRUE(reached == a.end()) << "an end is an end";
    --reached;
    EXPECT_EQ(&*reached, &b.back()) << "but it belongs to b, whose back is 7";
    EXPECT_EQ(*std::prev(a.end()), 9) << "a's own end steps back to its back";
}

struct RemovalCase {
    const char* name;
    Values before;
    int value;
    Values after;
};

void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.name;
}

class Remove : public testing::TestWithParam<RemovalCase> {};

TEST_P(Remove, RemovesEveryMatchAndSaysHowMany) {
    const RemovalCase& c = GetParam();
    const auto removed = c.before.size() - c.after.size();
    const auto is = [&c](int v) { return v == c.value; };
    for (int way = 0; way < 4; ++way) {
        DLL list = listOf(c.before);
        auto nodes = nodesOf(list);
        for (auto it = nodes.begin(); it != nodes.end();)
            it = it->second == c.value ? nodes.erase(it) : std::next(it);
        const std::size_t count = way == 0   ? list.remove(c.value)
                                  : way == 1 ? list.remove_if(is)
                                  : way == 2 ? erase(list, c.value) // found by ADL
                                             : erase_if(list, is);
        EXPECT_EQ(count, removed) << "way " << way;
        expectList(list, c.after, nodes);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, Remove,
                         testing::Values(RemovalCase { "Empty", {}, 1, {} },
                                         RemovalCase { "Absent", { 1, 2 }, 3, { 1, 2 } },
                                         RemovalCase { "Only", { 3 }, 3, {} },
                                         RemovalCase { "All", { 3, 3, 3 }, 3, {} },
                                         RemovalCase { "Ends", { 3, 1, 3, 2, 3 }, 3, { 1, 2 } },
                                         RemovalCase { "Middle", { 1, 3, 3, 2 }, 3, { 1, 2 } }),
                         [](const auto& test) { return std::string(test.param.name); });

// As std::erase: each value is compared with ==, in the common type, not converted to int first.
TEST(Erase, ComparesEachValueWithTheArgumentOfAnyType) {
    DLL list { 1, 2, 1 };
    EXPECT_EQ(erase(list, 1.5), 0U) << "1.5 is not 1";
    EXPECT_EQ(erase(list, std::optional<int> {}), 0U);
    EXPECT_EQ(erase(list, std::optional<int> { 2 }), 1U);
    EXPECT_EQ(valuesOf(list), (Values { 1, 1 }));
    EXPECT_EQ(erase(list, 1.0), 2U);
    EXPECT_TRUE(list.empty());
}

class Unique : public testing::TestWithParam<RemovalCase> {};

TEST_P(Unique, KeepsTheFirstOfEachRunOfEqualValues) {
    const RemovalCase& c = GetParam();
    DLL list = listOf(c.before);
    const auto kept = nodesOf(list);
    EXPECT_EQ(list.unique(), c.before.size() - c.after.size());
    EXPECT_EQ(valuesOf(list), c.after);
    EXPECT_EQ(brokenInvariant(list), "");
    for (const auto& [node, value] : nodesOf(list))
        EXPECT_EQ(kept.at(node), value);
    // With a predicate: runs that each stay within one decade.
    DLL decades = listOf(c.before);
    decades.unique([](int a, int b) { return a / 10 == b / 10; });
    Values expected = c.before;
    expected.erase(std::unique(expected.begin(), expected.end(),
                               [](int a, int b) { return a / 10 == b / 10; }),
                   expected.end());
    EXPECT_EQ(valuesOf(decades), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Unique,
    testing::Values(RemovalCase { "Empty", {}, 0, {} }, RemovalCase { "One", { 1 }, 0, { 1 } },
                    RemovalCase { "NoRuns", { 1, 2, 1 }, 0, { 1, 2, 1 } },
                    RemovalCase { "AllEqual", { 4, 4, 4 }, 0, { 4 } },
                    RemovalCase {
                        "Runs", { 1, 1, 2, 3, 3, 3, 1, 12, 15 }, 0, { 1, 2, 3, 1, 12, 15 } }),
    [](const auto& test) { return std::string(test.param.name); });

// Values and predicates that refer to the list's own nodes; under AddressSanitizer a node freed
// while still referred to fails here.
TEST(SelfReference, AValueOrPredicateReferringToARemovedNodeStaysValid) {
    DLL list { 2, 1, 2, 2 };
    EXPECT_EQ(list.remove(list.front()), 3U);
    EXPECT_EQ(valuesOf(list), Values { 1 });
    DLL erased { 2, 1, 2, 2 };
    EXPECT_EQ(erase(erased, erased.front()), 3U) << "the value is read through its reference";
    EXPECT_EQ(valuesOf(erased), Values { 1 });

    DLL evens { 4, 1, 4, 3, 4 };
    const int& front = evens.front();
    EXPECT_EQ(evens.remove_if([&front](int v) { return v == front; }), 3U);
    EXPECT_EQ(valuesOf(evens), (Values { 1, 3 }));

    DLL runs { 1, 1, 2, 1 };
    const int& second = *std::next(runs.begin()); // removed by the first call
    EXPECT_EQ(runs.unique([&second](int, int next) { return next == second; }), 2U);
    EXPECT_EQ(valuesOf(runs), (Values { 1, 2 }));
}

// What unique leaves when its k-th comparison throws: runs closed before it, the rest as it was.
Values uniqueUntilCall(const Values& values, int k) {
    Values left;
    int calls = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0 && ++calls == k) {
            left.insert(left.end(), values.begin() + static_cast<std::ptrdiff_t>(i), values.end());
            break;
        }
        if (left.empty() || left.back() != values[i])
            left.push_back(values[i]);
    }
    return left;
}

TEST(RemoveIfAndUnique, ThatAPredicateInterruptsKeepTheNodesNotYetRemoved) {
    const Values values { 2, 2, 3, 4, 4, 5, 6 };
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(testing::Message() << "throwing at call " << k);
        // remove_if sees the values in order; the first k - 1 evens are gone.
        Values expected;
        for (std::size_t i = 0; i < values.size(); ++i)
            if (static_cast<int>(i) >= k - 1 || values[i] % 2 != 0)
                expected.push_back(values[i]);
        DLL list = listOf(values);
        int calls = 0;
        EXPECT_THROW(list.remove_if(ThrowsOnCall { k, &calls }), std::runtime_error);
        EXPECT_EQ(brokenInvariant(list), "");
        EXPECT_EQ(valuesOf(list), expected);

        DLL runs = listOf(values);
        calls = 0;
        const auto equal = [k, &calls](int a, int b) {
            if (++calls == k)
                throw std::runtime_error("comparison failed");
            return a == b;
        };
        EXPECT_THROW(runs.unique(equal), std::runtime_error);
        EXPECT_EQ(brokenInvariant(runs), "");
        EXPECT_EQ(valuesOf(runs), uniqueUntilCall(values, k));
    }
}

// The places a removal takes, as the walk meets them: nothing, everything, every other node,
// runs of three, and a random half.
struct Pattern {
    const char* name;
    std::vector<bool> goes;
};

std::vector<Pattern> patternsOf(std::size_t n) {
    std::mt19937 random { 7 }; // NOLINT(cert-msc32-c,cert-msc51-cpp): the same places each run
    std::vector<Pattern> patterns {
        { "none", {} }, { "all", {} }, { "alternate", {} }, { "runs", {} }, { "random", {} }
    };
    for (std::size_t i = 0; i < n; ++i) {
        patterns[0].goes.push_back(false);
        patterns[1].goes.push_back(true);
        patterns[2].goes.push_back(i % 2 == 1);
        patterns[3].goes.push_back((i / 3) % 2 == 1);
        patterns[4].goes.push_back(random() % 2 == 1);
    }
    return patterns;
}

// Odd values where the pattern removes, even ones elsewhere.
Values oddWhere(const std::vector<bool>& goes) {
    Values values;
    for (std::size_t i = 0; i < goes.size(); ++i)
        values.push_back(static_cast<int>(4 * i) + (goes[i] ? 1 : 0));
    return values;
}

// The same value as the node before where the pattern removes (unique's runs), a new one
// elsewhere; the first node always stays.
Values repeatedWhere(const std::vector<bool>& goes) {
    Values values;
    for (std::size_t i = 0; i < goes.size(); ++i)
        values.push_back(i > 0 && goes[i] ? values.back() : static_cast<int>(i));
    return values;
}

// What the pattern keeps of values: every node at or after `stop` stays.
Values keptOf(const Values& values, const std::vector<bool>& goes, std::size_t stop) {
    Values kept;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (i >= stop || !goes[i])
            kept.push_back(values[i]);
    return kept;
}

// The same of the list's nodes, with their values.
std::map<const Node*, int> nodesKept(const DLL& list, const std::vector<bool>& goes,
                                     std::size_t stop) {
    std::map<const Node*, int> kept;
    std::size_t i = 0;
    for (const Node* node = list.getFirst(); node != nullptr; node = node->nextNode, ++i)
        if (i >= stop || !goes[i])
            kept[node] = node->data;
    return kept;
}

// A caller's predicate as std::list allows it, taking its elements as int&. It counts its calls,
// throws at the one asked, and on each call reads again every element it was handed before: a
// node freed while the walk goes on fails under AddressSanitizer, and elsewhere shows as a
// changed value (the allocator writes into what it is given back).
class Watching {
public:
    explicit Watching(std::size_t throwingCall = SIZE_MAX)
        : throwAt { throwingCall } {}
    bool operator()(int& value) {
        see(value);
        return (value & 1) != 0;
    }
    // cppcheck-suppress constParameter ; int&, as std::list allows
    bool operator()(int& kept, int& next) {
        see(next);
        return kept == next;
    }
    [[nodiscard]] std::size_t calls() const { return seen.size(); }
    [[nodiscard]] bool handedEachOnce() const {
        std::vector<const int*> places;
        for (const auto& [place, value] : seen)
            places.push_back(place);
        std::sort(places.begin(), places.end());
        return std::adjacent_find(places.begin(), places.end()) == places.end();
    }

private:
    void see(int& value) {
        for (const auto& [place, was] : seen)
            EXPECT_EQ(*place, was) << "an element handed before was freed";
        if (seen.size() == throwAt)
            throw std::runtime_error("predicate failed");
        seen.emplace_back(&value, value);
    }

    std::size_t throwAt;
    std::vector<std::pair<const int*, int>> seen;
};

TEST(RemoveIfAndUnique, RemoveWhatEachPatternSaysWithTheCallersPredicateAndTheListsOwn) {
    for (const std::size_t n : { 1U, 2U, 7U, 40U }) {
        for (const auto& [name, goes] : patternsOf(n)) {
            SCOPED_TRACE(testing::Message() << name << " of " << n);
            const Values odd = oddWhere(goes);
            const Values left = keptOf(odd, goes, n);
            DLL list = listOf(odd);
            const auto nodes = nodesKept(list, goes, n);
            Watching watching;
            EXPECT_EQ(list.remove_if(std::ref(watching)), n - left.size());
            EXPECT_EQ(watching.calls(), n);
            EXPECT_TRUE(watching.handedEachOnce());
            expectList(list, left, nodes);

            Values ones = odd; // remove(1), whose predicate refers to no node, frees at once
            for (std::size_t i = 0; i < n; ++i)
                ones[i] = goes[i] ? 1 : odd[i];
            DLL own = listOf(ones);
            EXPECT_EQ(own.remove(1), n - left.size());
            EXPECT_EQ(brokenInvariant(own), "");
            EXPECT_EQ(valuesOf(own), keptOf(ones, goes, n));

            Values runs = repeatedWhere(goes);
            std::vector<bool> repeats = goes;
            repeats[0] = false;
            const Values distinct = keptOf(runs, repeats, n);
            DLL unique = listOf(runs);
            Watching comparing;
            EXPECT_EQ(unique.unique(std::ref(comparing)), n - distinct.size());
            EXPECT_EQ(comparing.calls(), n - 1);
            EXPECT_EQ(brokenInvariant(unique), "");
            EXPECT_EQ(valuesOf(unique), distinct);
            DLL uniqueOwn = listOf(runs);
            EXPECT_EQ(uniqueOwn.unique(), n - distinct.size());
            EXPECT_EQ(brokenInvariant(uniqueOwn), "");
            EXPECT_EQ(valuesOf(uniqueOwn), distinct);
        }
    }
}

TEST(RemoveIfAndUnique, APredicateThatThrowsLeavesTheNodesNotYetRemovedInTheirOrder) {
    constexpr std::size_t n = 12;
    for (const auto& [name, goes] : patternsOf(n)) {
        for (const std::size_t at : { std::size_t { 0 }, n / 2, n - 1 }) {
            SCOPED_TRACE(testing::Message() << name << ", throwing at node " << at);
            const Values odd = oddWhere(goes);
            DLL list = listOf(odd);
            const auto nodes = nodesKept(list, goes, at);
            EXPECT_THROW(list.remove_if(Watching { at }), std::runtime_error);
            expectList(list, keptOf(odd, goes, at), nodes);

            Values runs = repeatedWhere(goes);
            std::vector<bool> repeats = goes;
            repeats[0] = false;
            DLL unique = listOf(runs);
            // unique compares from the second node on, n - 1 times: call k is about node k + 1.
            const std::size_t call = std::min(at, n - 2);
            EXPECT_THROW(unique.unique(Watching { call }), std::runtime_error);
            EXPECT_EQ(brokenInvariant(unique), "");
            EXPECT_EQ(valuesOf(unique), keptOf(runs, repeats, call + 1));
        }
    }
}

// As std::list calls them: the element itself, so that a predicate or comparison may take int&
// (which cppcheck, below, would have const).
// cppcheck-suppress constParameterCallback
bool isOdd(int& value) {
    return (value & 1) != 0;
}

TEST(CallersPredicates, MayTakeTheirElementsAsNonConstReferences) {
    DLL list { 1, 2, 3, 4, 5 };
    EXPECT_EQ(list.remove_if(isOdd), 3U);
    EXPECT_EQ(valuesOf(list), (Values { 2, 4 }));
    list.push_back(7);
    // cppcheck-suppress constParameter
    EXPECT_EQ(erase_if(list, [](int& value) { return value == 7; }), 1U);
    list.insert(list.end(), { 4, 6, 6 });
    // cppcheck-suppress constParameter
    EXPECT_EQ(list.unique([](int& a, int& b) { return a == b; }), 2U);
    EXPECT_EQ(valuesOf(list), (Values { 2, 4, 6 }));
    DLL other { 3, 5 };
    // cppcheck-suppress constParameter
    list.merge(other, [](int& a, int& b) { return a < b; });
    EXPECT_EQ(valuesOf(list), (Values { 2, 3, 4, 5, 6 }));
    // Short lists sort on the stack, longer ones by std::stable_sort: both hand over copies.
    for (const int n : { 5, 300 }) {
        Values values(static_cast<std::size_t>(n));
        std::iota(values.begin(), values.end(), 0);
        DLL sorting = listOf(values);
        // cppcheck-suppress constParameter
        sorting.sort([](int& a, int& b) { return a > b; });
        EXPECT_EQ(valuesOf(sorting), Values(values.rbegin(), values.rend()));
    }
}

} // namespace
