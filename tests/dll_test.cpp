/*
 * Checks appending, display, removal by index and by value, iteration and moves against vectors
 * holding the expected values. Most tests fill a list, act on it, then compare its values and ask
 * brokenInvariant for a fault, where an empty text means none. Display is compared byte for byte,
 * with line lengths swept across the borders of its chunks. The iterator tests take iterators
 * before a change and walk from them afterwards, so they may touch just those whose nodes are
 * still there.
 */
#include "DoubleEndedLinkedList.hpp"
#include "list_checks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <numeric>
#include <ostream>
#include <streambuf>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using Values = std::vector<int>;

// Index i holds 10 * i, so a removal case can be read off directly: index 4 is 40, while index 7
// and the value 70 lie just past the end.
const Values demo { 0, 10, 20, 30, 40, 50, 60 };

// Appends to whatever the list already holds and does not clear it first; the insert test below
// relies on that to add 2 and 3 after a 1.
void fill(DLL& list, const Values& values) {
    for (int value : values)
        list.insert(value);
}

TEST(NewList, IsEmptyAndDisplaysAnEmptyLine) {
    DLL list;
    EXPECT_EQ(brokenInvariant(list), "");
    EXPECT_EQ(list.getLength(), 0);
    // The capture must exist before display is called, or the text would go to the real std::cout.
    CoutCapture out;
    list.display();
    EXPECT_EQ(out.take(), "\n");
}

TEST(Insert, AppendsAtTheBackKeepingEveryLink) {
    DLL list;
    Values expected;
    // The values include a repeated 3 and both limits of int. The checks are inside the loop so
    // that the first append to break a link is the one reported.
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
    // Removing the last node has to reset both ends. If the back still pointed at the freed node,
    // the next insert would link onto it.
    list.deletePosition(0);
    list.insert(2);
    list.insert(3);
    EXPECT_EQ(brokenInvariant(list), "");
    EXPECT_EQ(valuesOf(list), (Values { 2, 3 }));
}

// The expected line includes the closing newline, so an empty list still has one character to
// print.
struct DisplayCase {
    const char* name;
    Values values;
    std::string line;
};

// Failure messages then show the case's name; GoogleTest would otherwise print the raw bytes of
// the struct.
void PrintTo(const DisplayCase& c, std::ostream* os) {
    *os << c.name;
}

class Display : public testing::TestWithParam<DisplayCase> {};

TEST_P(Display, PrintsEveryValueFollowedByAnArrowThenFlushesALine) {
    DLL list;
    fill(list, GetParam().values);
    // The capture stays in place for the whole test, so text that display(stream) let slip to
    // std::cout would be found by the last take.
    CoutCapture out;
    list.display();
    EXPECT_EQ(out.flushFault(), "");
    // take also empties the capture, which is why the later take can expect nothing.
    EXPECT_EQ(out.take(), GetParam().line);

    FlushRecorder sink;
    std::ostream stream { &sink };
    list.display(stream);
    EXPECT_EQ(sink.flushFault(), "");
    EXPECT_EQ(sink.take(), GetParam().line) << "a stream must get the same line";
    EXPECT_EQ(out.take(), "") << "and std::cout nothing";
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

// The expected text is built one value at a time with std::to_string. The newline is left out so
// that a caller can add another entry before it.
std::string entries(const Values& values) {
    std::string text;
    for (int value : values)
        text += std::to_string(value) + "->";
    return text;
}

// Lines far longer than any buffer display might use, with entries of every width, so that
// chunk boundaries fall inside and between entries.
TEST(DisplayOfALongList, WritesTheSameBytesAsStreamingEachValue) {
    Values mixed;
    for (unsigned i = 0; i < 5000; ++i) {
        // The product wraps modulo 2 to the 32nd, which unsigned arithmetic allows. The shift of 1
        // to 31 bits clears at least the top bit, so the result fits an int and can be negated.
        // For i = 1, 2654435761 >> 2 is 663608940, stored as -663608940.
        const auto magnitude = static_cast<int>(i * 2654435761U >> (1 + i % 31)); // any width
        mixed.push_back(i % 2 == 0 ? magnitude : -magnitude);
    }
    // Besides the mixed list, one has the widest entries alone, 3000 of 13 characters, and one the
    // narrowest, 3000 of 3 characters.
    for (const Values& values : { mixed, Values(3000, INT_MIN), Values(3000, 7) }) {
        DLL list;
        fill(list, values);
        CoutCapture out;
        list.display();
        EXPECT_EQ(out.take(), entries(values) + "\n");
    }
}

// One value for each width of entry, "7->" to "-2147483648->": 3 to 13 characters.
const Values everyWidth { 7,       -7,       100,       -100,    10000,  -10000,
                          1000000, -1000000, 100000000, INT_MAX, INT_MIN };

// Values whose entries take exactly `length` characters (there are none for 1 and 2): widest
// entries, then one or two narrower ones for the rest.
Values valuesOfLength(std::size_t length) {
    if (length == 0 || length == 1 || length == 2)
        return {};
    // everyWidth is ordered by width, so the entry of width w stands at index w - 3: width 3 gives
    // 7 and width 13 gives INT_MIN. at throws for a width outside 3 to 13.
    const auto ofWidth = [](std::size_t width) { return everyWidth.at(width - 3); };
    if (length <= 5)
        return { ofWidth(length) };
    // Setting 6 aside before dividing leaves enough for two more entries of at least 3 characters.
    // Length 40 gives widest 2, rest 14, next 11 and a last entry of 3: 26 + 11 + 3 = 40.
    const std::size_t widest = (length - 6) / 13;
    const std::size_t rest = length - 13 * widest; // 6 to 18
    // Subtracting 3 keeps room for the last entry, and the cap of 13 is the widest there is. A
    // rest of 18 splits into 13 and 5, a rest of 6 into 3 and 3.
    const std::size_t next = std::min<std::size_t>(13, rest - 3);
    Values values(widest, INT_MIN);
    values.push_back(ofWidth(next));
    values.push_back(ofWidth(rest - next)); // 3 to 5
    return values;
}

// Makes the list hold `values`, removing and appending only at its back.
void reshape(DLL& list, Values& held, const Values& values) {
    // held must equal the list's contents on entry. The common front part of held and values is
    // kept, so neighbouring lengths that share many widest entries need few changes.
    const auto kept = std::mismatch(held.begin(), held.end(), values.begin(), values.end()).first;
    // held is cut first, because the loop below removes nodes until the list is as short as held.
    held.erase(kept, held.end());
    while (list.getLength() > static_cast<int>(held.size()))
        list.deletePosition(list.getLength() - 1);
    while (held.size() < values.size()) {
        // held.size() is the index of the first value still missing, and each append moves it on
        // by one in both held and the list.
        held.push_back(values[held.size()]);
        list.insert(held.back());
    }
}

// Every line length from 0 to three chunks, each ending in an entry of every width, so that for
// each width some lines end exactly where a chunk does. An entry or newline written one byte past
// display's buffer fails here under AddressSanitizer.
TEST(DisplayAtChunkBoundaries, WritesEveryLineWholeAndFlushesIt) {
    // The list is kept from one length to the next and reshaped at its back, which saves building
    // thousands of long lists.
    DLL list;
    Values held;
    FlushRecorder sink;
    std::ostream stream { &sink };
    for (std::size_t length = 0; length <= 3 * DLL::displayChunk; ++length) {
        if (length == 1 || length == 2)
            continue;
        reshape(list, held, valuesOfLength(length));
        const std::string front = entries(held);
        // Checks the helper and not the list: if valuesOfLength were wrong, the lines would miss
        // the chunk borders without anyone noticing.
        ASSERT_EQ(front.size(), length);
        // An entry of width w ends exactly on a chunk border when length is a multiple of
        // displayChunk less w, and the sweep meets that for each width.
        for (int back : everyWidth) {
            list.insert(back);
            list.display(stream);
            const std::string line = sink.take();
            // Comparing inside ASSERT_TRUE keeps a failure down to the length and the value;
            // ASSERT_EQ would print both long lines.
            ASSERT_TRUE(line == front + std::to_string(back) + "->\n")
                << "a line of " << length << " characters and then " << back;
            // Takes off the entry just added, so the list matches held again for the next width
            // and for reshape.
            list.deletePosition(list.getLength() - 1);
        }
    }
    EXPECT_EQ(sink.flushFault(), "");
}

// A stream buffer that takes nothing.
class Refusing : public std::streambuf {};

TEST(DisplayToAStream, ThatRefusesWritesSetsBadbitAndLeavesTheListAsItWas) {
    // The empty list still writes its newline, so it must fail as well. The last list comes to
    // 26000 characters of entries, a long line compared with demo's.
    for (const Values& values : { Values {}, demo, Values(2000, INT_MIN) }) {
        DLL list;
        fill(list, values);
        // The base std::streambuf has no room and reports failure when asked to take a character,
        // which makes the stream set badbit.
        Refusing refusing;
        std::ostream stream { &refusing };
        // A stream throws on badbit only when its exceptions mask asks for it, and this one has
        // the default mask.
        EXPECT_NO_THROW(list.display(stream));
        EXPECT_TRUE(stream.bad()) << values.size() << " values";
        EXPECT_EQ(brokenInvariant(list), "");
        EXPECT_EQ(valuesOf(list), values);
    }
}

// Shared by both removals: argument is an index for deletePosition and a value for deleteValue.
// output is the exact text expected on std::cout, empty for a silent removal.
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
    // The removal comes in as a pointer to a member function, so both test suites run the same
    // checks on links, length, values and output.
    DLL list;
    fill(list, c.before);
    CoutCapture out;
    (list.*remove)(c.argument);
    EXPECT_EQ(out.flushFault(), "");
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

// On demo, with length 7, the valid indexes are 0 to 6, so 7 and -1 are the nearest invalid ones
// and the limits of int the farthest. Indexes 1 and 5 remove the neighbours of the end nodes,
// where an end's link has to change but the end itself stays.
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
    // The indexes refer to the list as it shrinks: 3 leaves 1, 2, 3, then 0 leaves 2, 3, then 1
    // leaves 2, and the last 0 empties it.
    for (int index : { 3, 0, 1, 0 }) {
        list.deletePosition(index);
        ASSERT_EQ(brokenInvariant(list), "");
    }
    EXPECT_EQ(list.getLength(), 0);
    list.deletePosition(0);
    // One message in the whole capture means the four valid removals printed nothing and the fifth
    // call reported its index.
    EXPECT_EQ(out.take(), invalid);
}

class DeleteValue : public testing::TestWithParam<RemovalCase> {};

TEST_P(DeleteValue, RemovesOnlyTheFirstMatchAndIsSilent) {
    expectRemoval(GetParam(), &DLL::deleteValue);
}

// Removing 5 from { 5, 7, 5 } must leave { 7, 5 }: the front match goes and the later one stays. A
// value that is absent changes nothing and, unlike a bad index, prints nothing.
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

struct IterationCase {
    const char* name;
    Values values;
};

void PrintTo(const IterationCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives each iteration test a list already filled with the case's values. values refers to the
// parameter itself, which GoogleTest keeps alive while the test runs, so tests must copy it before
// changing anything.
class Iteration : public testing::TestWithParam<IterationCase> {
protected:
    void SetUp() override { fill(list, values); }

    const Values& values = GetParam().values;
    DLL list;
};

TEST_P(Iteration, WalksTheValuesFrontToBack) {
    Values walked;
    for (int value : list)
        walked.push_back(value);
    EXPECT_EQ(walked, values);
    const DLL& constant = list;
    EXPECT_EQ(Values(constant.begin(), constant.end()), values);
    EXPECT_EQ(Values(list.cbegin(), list.cend()), values);
    // The form of std::equal with four iterators also fails when one sequence is longer than the
    // other.
    EXPECT_TRUE(std::equal(list.begin(), list.end(), values.begin(), values.end()));
    EXPECT_EQ(std::distance(list.begin(), list.end()), static_cast<std::ptrdiff_t>(values.size()));
    EXPECT_EQ(std::size(list), values.size());
    EXPECT_EQ(std::empty(list), values.empty());
}

TEST_P(Iteration, WalksTheValuesBackToFront) {
    const Values backwards(values.rbegin(), values.rend());
    EXPECT_EQ(Values(list.rbegin(), list.rend()), backwards);
    EXPECT_EQ(Values(list.crbegin(), list.crend()), backwards);
    // Reverse iterators wrapped by hand around end() and begin() must read the same as those from
    // rbegin() and rend().
    EXPECT_EQ(Values(std::reverse_iterator(list.end()), std::reverse_iterator(list.begin())),
              backwards);
    Values walked;
    // The step back comes before the read, so the walk may start at end() and finishes after
    // reading the front value. On an empty list the loop does not run.
    for (auto it = list.end(); it != list.begin();)
        walked.push_back(*--it);
    EXPECT_EQ(walked, backwards);
    EXPECT_EQ(std::accumulate(list.rbegin(), list.rend(), 0),
              std::accumulate(values.begin(), values.end(), 0));
}

TEST_P(Iteration, StepsBackFromEndToTheBackNode) {
    // An empty list has no node to step back to, so it can be tested for equal ends and nothing
    // more.
    if (values.empty()) {
        EXPECT_TRUE(list.begin() == list.end());
        EXPECT_TRUE(list.rbegin() == list.rend());
        return;
    }
    const auto back = std::prev(list.end());
    EXPECT_EQ(&*back, &list.getLast()->data);
    auto it = list.end();
    // The postfix forms return the old position and move the iterator: it-- gives end() and lands
    // on the back node, then it++ gives the back node and lands on end() again.
    EXPECT_TRUE(it-- == list.end());
    EXPECT_TRUE(it == back);
    EXPECT_TRUE(it++ == back);
    EXPECT_TRUE(it == list.end());
}

// The reverse ends hold the forward ones, and read the values next to them.
TEST_P(Iteration, ReverseEndsHoldTheForwardEnds) {
    const DLL& constant = list;
    // A reverse iterator reads the value before its base, so the one that reads the back node has
    // end() as its base, and the reverse end has begin().
    EXPECT_TRUE(list.rbegin().base() == list.end());
    EXPECT_TRUE(list.rend().base() == list.begin());
    EXPECT_TRUE(constant.rbegin().base() == list.cend());
    EXPECT_TRUE(list.crend().base() == list.cbegin());
    EXPECT_EQ(std::distance(list.rbegin(), list.rend()),
              static_cast<std::ptrdiff_t>(values.size()));
    // The remaining checks read a node, which an empty list does not have.
    if (!values.empty()) {
        EXPECT_EQ(&*list.rbegin(), &list.getLast()->data);
        EXPECT_EQ(&*std::prev(list.crend()), &list.getFirst()->data);
    }
}

TEST_P(Iteration, FindsTheFirstNodeHoldingEachValue) {
    for (int value : values) {
        const auto found = std::find(list.cbegin(), list.cend(), value);
        // For a repeated value the first match counts: in the Several case 1 stands at indexes 3
        // and 6, and both passes must find index 3.
        const auto expected = std::find(values.begin(), values.end(), value);
        ASSERT_NE(found, list.cend());
        EXPECT_EQ(std::distance(list.cbegin(), found), std::distance(values.begin(), expected));
    }
    // 1000 is in none of the cases, so the search must run to the end.
    EXPECT_TRUE(std::find(list.begin(), list.end(), 1000) == list.end());
}

TEST_P(Iteration, ChangesValuesInPlaceThroughAnIterator) {
    // Noted before the change, to show below that assigning through an iterator writes into the
    // existing node.
    const Node* front = list.getFirst();
    for (int& value : list)
        value = 2 * value + 1;
    Values changed = values;
    for (int& value : changed)
        value = 2 * value + 1;
    EXPECT_EQ(valuesOf(list), changed);
    EXPECT_EQ(list.getFirst(), front) << "the same nodes, not new ones";
    EXPECT_EQ(brokenInvariant(list), "");
}

INSTANTIATE_TEST_SUITE_P(Lists, Iteration,
                         testing::Values(IterationCase { "Empty", {} },
                                         IterationCase { "One", { 5 } },
                                         IterationCase { "Several", { 3, -1, 4, 1, -5, 9, 1 } }),
                         [](const auto& test) { return std::string(test.param.name); });

// Nearly everything here is checked while compiling, so a wrong type stops the build and not the
// test run.
TEST(IteratorTypes, AreBidirectionalWithTheStandardTraits) {
    using Traits = std::iterator_traits<DLL::iterator>;
    using ConstTraits = std::iterator_traits<DLL::const_iterator>;
    static_assert(std::is_same_v<Traits::iterator_category, std::bidirectional_iterator_tag>);
    static_assert(std::is_same_v<ConstTraits::iterator_category, std::bidirectional_iterator_tag>);
    static_assert(std::is_same_v<Traits::value_type, int>);
    static_assert(std::is_same_v<ConstTraits::value_type, int>);
    static_assert(std::is_same_v<Traits::difference_type, std::ptrdiff_t>);
    static_assert(std::is_same_v<Traits::reference, int&>);
    static_assert(std::is_same_v<ConstTraits::reference, const int&>);
    static_assert(std::is_same_v<Traits::pointer, int*>);
    static_assert(std::is_same_v<ConstTraits::pointer, const int*>);
    static_assert(std::is_convertible_v<DLL::iterator, DLL::const_iterator>);
    // The conversion must go one way, or a const_iterator could be turned into one that allows
    // writing.
    static_assert(!std::is_convertible_v<DLL::const_iterator, DLL::iterator>);
    static_assert(
        std::is_same_v<decltype(std::declval<const DLL&>().begin()), DLL::const_iterator>);
    static_assert(std::is_same_v<DLL::reverse_iterator, std::reverse_iterator<DLL::iterator>>);
    static_assert(
        std::is_same_v<DLL::const_reverse_iterator, std::reverse_iterator<DLL::const_iterator>>);
    using ReverseTraits = std::iterator_traits<DLL::reverse_iterator>;
    using ConstReverseTraits = std::iterator_traits<DLL::const_reverse_iterator>;
    static_assert(
        std::is_same_v<ReverseTraits::iterator_category, std::bidirectional_iterator_tag>);
    static_assert(std::is_same_v<ReverseTraits::reference, int&>);
    static_assert(std::is_same_v<ConstReverseTraits::reference, const int&>);
    static_assert(std::is_convertible_v<DLL::reverse_iterator, DLL::const_reverse_iterator>);
    // std::reverse_iterator's constructor from an iterator is explicit, so there is no silent
    // conversion, while direct construction, asserted below, works.
    static_assert(!std::is_convertible_v<DLL::iterator, DLL::reverse_iterator>);
    static_assert(std::is_constructible_v<DLL::reverse_iterator, DLL::iterator>);
    static_assert(std::is_constructible_v<DLL::const_reverse_iterator, DLL::iterator>);
    static_assert(!std::is_constructible_v<DLL::reverse_iterator, DLL::const_iterator>);
    static_assert(std::is_same_v<decltype(std::declval<DLL&>().size()), std::size_t>);
    // Iterators made without a list must compare equal to each other, as the standard asks of
    // forward iterators.
    EXPECT_TRUE(DLL::iterator {} == DLL::iterator {});
}

TEST(IteratorTypes, IteratorsAndConstIteratorsCompareBothWays) {
    DLL list;
    fill(list, { 1, 2 });
    // The iterator from next converts to a const_iterator here. The comparisons then put each type
    // on the left and on the right in turn.
    DLL::const_iterator second = std::next(list.begin());
    EXPECT_TRUE(second == std::next(list.begin()));
    EXPECT_TRUE(std::next(list.begin()) == second);
    EXPECT_TRUE(list.begin() != second);
    EXPECT_TRUE(second != list.begin());
    EXPECT_EQ(list.begin().operator->(), &list.getFirst()->data);
    EXPECT_EQ(second.operator->(), &list.getLast()->data);
}

// Iterators to each node of the list, front to back.
std::vector<DLL::iterator> iteratorsTo(DLL& list) {
    // end() is not included, so the vector is empty for an empty list, and at.front() or at.back()
    // needs a list with at least one node.
    std::vector<DLL::iterator> at;
    for (auto it = list.begin(); it != list.end(); ++it)
        at.push_back(it);
    return at;
}

TEST(IteratorValidity, InsertInvalidatesNoIterator) {
    DLL list;
    // Taken while the list has no nodes. Stepping back from it after the insert must reach the new
    // node, so an end() must not depend on the back node of the moment it was made.
    const auto emptyEnd = list.end();
    list.insert(1);
    EXPECT_TRUE(std::prev(emptyEnd) == list.begin());
    fill(list, { 2, 3 });
    const auto at = iteratorsTo(list);
    const auto end = list.end();
    const auto fromBack = list.rbegin();
    const auto rend = list.rend();
    list.insert(4);
    EXPECT_EQ(Values(at.front(), list.end()), (Values { 1, 2, 3, 4 }));
    EXPECT_EQ(*std::prev(end), 4) << "an end() from before the insert steps back to the new node";
    EXPECT_EQ(*std::next(at.back()), 4);
    // at.back() stands on 3, so two steps pass the new 4 and arrive at the end() taken before the
    // insert.
    EXPECT_TRUE(std::next(at.back(), 2) == end);
    EXPECT_EQ(Values(fromBack, rend), (Values { 4, 3, 2, 1 }))
        << "an rbegin() from before the insert holds end(), and reads the new back node";
}

TEST(IteratorValidity, ARemovalInvalidatesOnlyIteratorsToTheRemovedNode) {
    DLL list;
    fill(list, demo);
    const auto at = iteratorsTo(list);
    // Reads 20 and holds 30: neither is removed.
    const DLL::reverse_iterator atTwenty { at[3] };
    // The order matters because indexes shift: with the front removed first, 40 would stand at
    // index 3 and this call would remove 50.
    list.deletePosition(4); // the middle: 40
    list.deletePosition(0); // the front: 0
    list.deleteValue(60);   // the back
    EXPECT_TRUE(at[1] == list.begin());
    // The node between them, at[4], is gone, so 30 and 50 must now link to each other in both
    // directions.
    EXPECT_TRUE(std::next(at[3]) == at[5]);
    EXPECT_TRUE(std::prev(at[5]) == at[3]);
    EXPECT_TRUE(std::next(at[5]) == list.end());
    EXPECT_TRUE(std::prev(list.end()) == at[5]);
    EXPECT_EQ(Values(at[1], list.end()), (Values { 10, 20, 30, 50 }));
    EXPECT_EQ(Values(atTwenty, list.rend()), (Values { 20, 10 }));
}

TEST(IteratorValidity, AMoveHandsIteratorsOverToTheListThatTakesTheNodes) {
    DLL source;
    fill(source, { 1, 2, 3 });
    const auto front = source.begin();
    const auto back = std::prev(source.end());
    // From here the nodes belong to target. Iterators standing on nodes must go on working with
    // it, though they came from source.
    DLL target { std::move(source) };
    EXPECT_TRUE(front == target.begin());
    // The iterator was made by source, yet stepping off the back node must arrive at the end of
    // the list that now holds the node.
    EXPECT_TRUE(std::next(back) == target.end());
    EXPECT_EQ(Values(front, target.end()), (Values { 1, 2, 3 }));
    EXPECT_TRUE(source.begin() == source.end()); // NOLINT(bugprone-use-after-move)
}

TEST(Ownership, ListsMoveWithoutThrowing) {
    // Containers such as std::vector move their elements when they grow only if the move cannot
    // throw, and otherwise copy a copyable type, which for a list means copying its nodes.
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
    // Reading source after the move is intended: the list promises more than the usual unspecified
    // state, namely that it is empty and ready for use.
    EXPECT_EQ(brokenInvariant(source), ""); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(source.getLength(), 0);
    source.insert(9);
    EXPECT_EQ(valuesOf(source), (Values { 9 }));
}

TEST(Ownership, MoveAssignmentReplacesTheOldNodes) {
    DLL source;
    fill(source, { 1, 2 });
    DLL target;
    // The target starts with more nodes than the source has, so old nodes left in place would show
    // in the values or the length.
    fill(target, { 7, 8, 9 });
    target = std::move(source);
    EXPECT_EQ(valuesOf(target), (Values { 1, 2 }));
    EXPECT_EQ(brokenInvariant(target), "");
    EXPECT_EQ(source.getLength(), 0); // NOLINT(bugprone-use-after-move)
}

TEST(Ownership, SelfMoveAssignmentKeepsTheList) {
    DLL list;
    fill(list, { 1, 2 });
    // Assigning a list to itself must be recognised: freeing the target's nodes first would also
    // free the ones about to be taken over.
    DLL& alias = list;
    list = std::move(alias);
    EXPECT_EQ(brokenInvariant(list), "");
    EXPECT_EQ(valuesOf(list), (Values { 1, 2 }));
}

TEST(Destruction, ReleasesAMillionNodesWithoutDeepRecursion) {
    {
        // The inner block ends the list's life inside the test, so its destructor runs as part of
        // what is tested.
        DLL list;
        for (int i = 0; i < 1'000'000; ++i)
            list.insert(i);
    } // a recursive teardown would overflow the stack here
}

} // namespace
