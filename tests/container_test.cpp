// The list as a sequence container: insertion and removal at an iterator, both ends, clear,
// construction, comparison, swap, printing, the length limit and the standard adaptors.
#include "DoubleEndedLinkedList.hpp"
#include "list_checks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <iterator>
#include <list>
#include <numeric>
#include <ostream>
#include <queue>
#include <sstream>
#include <stack>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using Values = std::vector<int>;

// Iterators to each node of the list, front to back, then end().
std::vector<DLL::iterator> positionsOf(DLL& list) {
    // end() is appended after the loop, so the vector holds one entry more than the list has nodes
    // and the index equal to the length means end(). For { 1, 2, 3 } it has four entries and at[3]
    // is end(); for an empty list it has one.
    std::vector<DLL::iterator> at;
    for (auto it = list.begin(); it != list.end(); ++it)
        at.push_back(it);
    at.push_back(list.end());
    return at;
}

// One insertion of the value 99, which the test fixes, so after must be before with 99 put in at
// position.
struct InsertCase {
    const char* name;
    Values before;
    int position; // index of the node to insert before; the length means end()
    Values after;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const InsertCase& c, std::ostream* os) {
    *os << c.name;
}

class InsertAtIterator : public testing::TestWithParam<InsertCase> {};

TEST_P(InsertAtIterator, LinksTheNewNodeBeforePosAndInvalidatesNoIterator) {
    const InsertCase& c = GetParam();
    DLL list(c.before.begin(), c.before.end());
    // These iterators are taken before the insertion. Reading through them afterwards shows
    // whether the old nodes stayed where they were and kept their links.
    const auto held = positionsOf(list);
    const auto pos = held.at(static_cast<std::size_t>(c.position));

    const DLL::iterator made = list.insert(pos, 99);

    EXPECT_EQ(brokenInvariant(list), "");
    EXPECT_EQ(valuesOf(list), c.after);
    EXPECT_EQ(*made, 99);
    EXPECT_TRUE(std::next(made) == pos) << "the new node stands right before pos";
    EXPECT_EQ(std::distance(list.begin(), made), c.position);
    // The last entry of held is end(), which must not be dereferenced, so the bound leaves it out.
    // For an empty list held.size() is 1 and the loop does not run.
    for (std::size_t i = 0; i + 1 < held.size(); ++i) // each old iterator keeps its value
        EXPECT_EQ(*held[i], c.before[i]);
    // The old begin() stands on the first old node, so a walk from it misses a node inserted at
    // position 0. In the Front case after is { 99, 1, 2, 3 } and the walk gives { 1, 2, 3 }. In
    // IntoEmpty the old begin() was end(), and both sides are empty.
    const Values fromOldFront(c.after.begin() + (c.position == 0 ? 1 : 0), c.after.end());
    EXPECT_EQ(Values(held.front(), list.end()), fromOldFront) << "an old begin() keeps its node";
}

// On the empty list position 0 is both begin() and end(). The lambda turns the name field into the
// test's name, so names must be unique and hold letters, digits or underscores alone.
INSTANTIATE_TEST_SUITE_P(Positions, InsertAtIterator,
                         testing::Values(InsertCase { "IntoEmpty", {}, 0, { 99 } },
                                         InsertCase { "Front", { 1, 2, 3 }, 0, { 99, 1, 2, 3 } },
                                         InsertCase { "Middle", { 1, 2, 3 }, 1, { 1, 99, 2, 3 } },
                                         InsertCase {
                                             "BeforeBack", { 1, 2, 3 }, 2, { 1, 2, 99, 3 } },
                                         InsertCase { "AtEnd", { 1, 2, 3 }, 3, { 1, 2, 3, 99 } }),
                         [](const auto& test) { return std::string(test.param.name); });

// A half-open range of indexes, as erase takes it: from equal to to removes nothing, and the node
// at to survives.
struct EraseCase {
    const char* name;
    Values before;
    int from; // index of the first node removed
    int to;   // index after the last; the length means end()
    Values after;
};

void PrintTo(const EraseCase& c, std::ostream* os) {
    *os << c.name;
}

class EraseAtIterator : public testing::TestWithParam<EraseCase> {};

// A one-node range goes through erase(pos) as well as through erase(from, to).
TEST_P(EraseAtIterator, UnlinksTheRangeAndReturnsTheIteratorAfterIt) {
    const EraseCase& c = GetParam();
    // True for a range such as 1 to 2, which erase(pos) can express too. Empty ranges and longer
    // ones go through erase(from, to) alone.
    const bool single = c.to == c.from + 1;
    for (const bool byRange :
         single ? std::vector<bool> { false, true } : std::vector<bool> { true }) {
        SCOPED_TRACE(byRange ? "erase(from, to)" : "erase(pos)");
        // The list is built anew in each pass, because the pass before has already erased from its
        // own.
        DLL list(c.before.begin(), c.before.end());
        const auto held = positionsOf(list);
        const auto from = held.at(static_cast<std::size_t>(c.from));
        const auto to = held.at(static_cast<std::size_t>(c.to));

        const DLL::iterator after = byRange ? list.erase(from, to) : list.erase(from);

        EXPECT_EQ(brokenInvariant(list), "");
        EXPECT_EQ(valuesOf(list), c.after);
        // The node at to lies outside the range, so the iterator taken before the call is still
        // valid and must equal the one returned, also when it is end().
        EXPECT_TRUE(after == to);
        // Iterators outside the range still stand on their values and walk the list.
        for (std::size_t i = 0; i < c.before.size(); ++i) {
            // Iterators inside the range now stand on freed nodes and must not be read, so this
            // condition skips them.
            if (static_cast<int>(i) < c.from || static_cast<int>(i) >= c.to) {
                EXPECT_EQ(*held[i], c.before[i]);
            }
        }
        // The node before the gap must link straight to the one after it. With from at 0 there is
        // no such node, and held[from - 1] would be out of range.
        if (c.from > 0) {
            EXPECT_TRUE(std::next(held[static_cast<std::size_t>(c.from - 1)]) == to);
        }
        // Exactly c.from nodes remain in front of the gap. In the Inner case { 1, 5 } is left and
        // after stands on 5, one step from begin().
        EXPECT_EQ(std::distance(list.begin(), after), c.from);
    }
}

// The ranges touch the front, the back, both ends and neither, since removing an end node also has
// to update the list's own idea of its front or back.
INSTANTIATE_TEST_SUITE_P(Ranges, EraseAtIterator,
                         testing::Values(EraseCase { "OnlyNode", { 5 }, 0, 1, {} },
                                         EraseCase { "Front", { 1, 2, 3 }, 0, 1, { 2, 3 } },
                                         EraseCase { "Middle", { 1, 2, 3 }, 1, 2, { 1, 3 } },
                                         EraseCase { "Back", { 1, 2, 3 }, 2, 3, { 1, 2 } },
                                         EraseCase { "EmptyRange", { 1, 2, 3 }, 1, 1, { 1, 2, 3 } },
                                         EraseCase {
                                             "EmptyRangeAtEnd", { 1, 2, 3 }, 3, 3, { 1, 2, 3 } },
                                         EraseCase { "Prefix", { 1, 2, 3, 4 }, 0, 2, { 3, 4 } },
                                         EraseCase { "Inner", { 1, 2, 3, 4, 5 }, 1, 4, { 1, 5 } },
                                         EraseCase { "Suffix", { 1, 2, 3, 4 }, 2, 4, { 1, 2 } },
                                         EraseCase { "Everything", { 1, 2, 3, 4 }, 0, 4, {} }),
                         [](const auto& test) { return std::string(test.param.name); });

// Both ends against a std::deque doing the same.
TEST(BothEnds, PushAndPopAtEitherEndAsADequeDoes) {
    DLL list;
    std::deque<int> model;
    // Compares the whole contents first, then both ends. front() and back() are undefined on an
    // empty deque, so an empty model ends the check before they are called.
    const auto same = [&] {
        if (!brokenInvariant(list).empty() ||
            !std::equal(list.begin(), list.end(), model.begin(), model.end()))
            return false;
        return model.empty() || (list.front() == model.front() && list.back() == model.back());
    };
    // A round leaves both containers empty, so the second and third start on a list that was
    // emptied by pops and not on a new one.
    for (int round = 0; round < 3; ++round) {
        for (int value : { 1, 2, 3 }) {
            list.push_front(value);
            model.push_front(value);
            ASSERT_TRUE(same()) << "push_front(" << value << ")";
            list.push_back(-value);
            model.push_back(-value);
            ASSERT_TRUE(same()) << "push_back(" << -value << ")";
        }
        // After the pushes the list reads 3, 2, 1, -1, -2, -3. This takes the 3, and five calls of
        // pop_back take the rest.
        list.pop_front();
        model.pop_front();
        ASSERT_TRUE(same()) << "pop_front";
        // The model decides when to stop, so a list that miscounts cannot make the loop pop from
        // an empty deque.
        while (!model.empty()) {
            list.pop_back();
            model.pop_back();
            ASSERT_TRUE(same()) << "pop_back";
        }
    }
}

TEST(BothEnds, FrontAndBackGiveTheEndValuesForChangeAndForReading) {
    DLL list { 1, 2, 3 };
    list.front() = 10;
    list.back() = 30;
    const DLL& constant = list;
    EXPECT_EQ(constant.front(), 10);
    EXPECT_EQ(constant.back(), 30);
    // Comparing addresses shows that front() refers to the node's own data; equal values would
    // also come from a copy.
    EXPECT_EQ(&constant.front(), &list.getFirst()->data);
    EXPECT_EQ(&constant.back(), &list.getLast()->data);
    // A const list must hand out const references, or its values could be changed through it.
    static_assert(std::is_same_v<decltype(constant.front()), const int&>);
    static_assert(std::is_same_v<decltype(list.back()), int&>);
}

// insert with a value alone appends, so the two lists must come out equal after the same calls.
TEST(BothEnds, PushBackIsInsert) {
    DLL a;
    DLL b;
    for (int value : { 4, 5, 6 }) {
        a.insert(value);
        b.push_back(value);
    }
    EXPECT_EQ(a, b);
}

TEST(Clear, EmptiesTheListWhichThenWorksAsNew) {
    for (const Values& values : { Values {}, Values { 1 }, Values { 1, 2, 3 } }) {
        DLL list(values.begin(), values.end());
        list.clear();
        EXPECT_EQ(brokenInvariant(list), "");
        EXPECT_TRUE(list.empty());
        EXPECT_TRUE(list.begin() == list.end());
        // A push after clear would go wrong if the list still linked to one of the freed nodes.
        list.push_back(7);
        EXPECT_EQ(valuesOf(list), Values { 7 });
    }
}

TEST(Construction, FromAnInitializerListOrAnyInputRange) {
    EXPECT_EQ(valuesOf(DLL { 3, 1, 4 }), (Values { 3, 1, 4 }));
    EXPECT_EQ(brokenInvariant(DLL { 3, 1, 4 }), "");
    EXPECT_TRUE(DLL {}.empty());
    // std::list iterators cannot be subtracted, so the constructor has to work without random
    // access.
    const std::list<int> source { -1, 0, INT_MAX };
    EXPECT_EQ(valuesOf(DLL(source.begin(), source.end())), (Values { -1, 0, INT_MAX }));
    EXPECT_EQ(valuesOf(DLL(source.begin(), source.begin())), Values {});
    // Such a range can be read once, so a constructor that walked it to count before copying would
    // find nothing left to copy.
    std::istringstream text { "5 6 7" }; // single pass
    const DLL read { std::istream_iterator<int>(text), std::istream_iterator<int>() };
    EXPECT_EQ(valuesOf(read), (Values { 5, 6, 7 }));
    EXPECT_EQ(brokenInvariant(read), "");
    // Two ints also fit a template taking two iterators of one type, and this call must not end up
    // there. The parentheses matter as well: DLL { 2, 5 } would be a list of the values 2 and 5.
    EXPECT_EQ(valuesOf(DLL(2, 5)), (Values { 5, 5 })) << "two ints are a count and a value";
}

struct ComparisonCase {
    Values a;
    Values b;
    bool equal;
};

// These cases have no name field, so both value lists are printed to tell them apart.
void PrintTo(const ComparisonCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.a) << " and " << testing::PrintToString(c.b);
}

class Comparison : public testing::TestWithParam<ComparisonCase> {};

// Both operators run with the operands in both orders, so an answer that depends on which list
// stands on the left fails.
TEST_P(Comparison, ListsAreEqualWithTheSameValuesInTheSameOrder) {
    const DLL a(GetParam().a.begin(), GetParam().a.end());
    const DLL b(GetParam().b.begin(), GetParam().b.end());
    EXPECT_EQ(a == b, GetParam().equal);
    EXPECT_EQ(b == a, GetParam().equal);
    EXPECT_EQ(a != b, !GetParam().equal);
    EXPECT_EQ(b != a, !GetParam().equal);
}

// The pair { 1, 2 } and { 1, 2, 3 } catches a comparison that stops at the end of the shorter
// list; { 1, 2 } and { 2, 1 } catches one that ignores order.
INSTANTIATE_TEST_SUITE_P(Pairs, Comparison,
                         testing::Values(ComparisonCase { {}, {}, true },
                                         ComparisonCase { { 1, 2 }, { 1, 2 }, true },
                                         ComparisonCase { {}, { 1 }, false },
                                         ComparisonCase { { 1, 2 }, { 1, 2, 3 }, false },
                                         ComparisonCase { { 1, 2, 3 }, { 1, 2, 4 }, false },
                                         ComparisonCase { { 1, 2, 3 }, { 0, 2, 3 }, false },
                                         ComparisonCase { { 1, 2 }, { 2, 1 }, false }));

TEST(Swap, ExchangesTheNodesAndIteratorsFollowThem) {
    DLL a { 1, 2, 3 };
    DLL b { 9 };
    // This stands on the node holding 2. After the swap that node belongs to b, and stepping on
    // from it must still reach 3.
    const auto two = std::next(a.begin());
    a.swap(b);
    EXPECT_EQ(valuesOf(a), Values { 9 });
    EXPECT_EQ(valuesOf(b), (Values { 1, 2, 3 }));
    EXPECT_EQ(*std::next(two), 3);
    using std::swap;
    swap(a, b); // found by argument-dependent lookup
    EXPECT_EQ(valuesOf(a), (Values { 1, 2, 3 }));
    EXPECT_EQ(brokenInvariant(a), "");
    EXPECT_EQ(brokenInvariant(b), "");
    static_assert(std::is_nothrow_swappable_v<DLL>);
}

// Counts flushes and keeps the text.
class SyncCounter : public std::stringbuf {
public:
    int syncs { 0 };

protected:
    // Flushing a std::ostream calls pubsync on its buffer, which arrives here. The base version
    // still runs, so the buffer behaves as a plain stringbuf.
    int sync() override {
        ++syncs;
        return std::stringbuf::sync();
    }
};

TEST(StreamOutput, WritesTheEntriesWithoutANewlineOrAFlush) {
    // Even i gives long negative numbers and odd i short positive ones, so entries of different
    // widths follow one another: -2147483648, 1, -2147483646, 3 and so on.
    Values many;
    for (int i = 0; i < 3000; ++i)
        many.push_back(i % 2 == 0 ? INT_MIN + i : i); // past several display chunks
    for (const Values& values : { Values {}, Values { 0, 10 }, Values { -3 }, many }) {
        const DLL list(values.begin(), values.end());
        SyncCounter sink;
        std::ostream out { &sink };
        // Text on both sides of the list shows that the operator returns the stream for chaining
        // and adds nothing of its own around the entries.
        out << "list: " << list << '|';
        EXPECT_EQ(sink.syncs, 0);
        std::ostringstream line;
        list.display(line);
        // display ends its line with a newline, which operator<< leaves out, so the last character
        // is cut before comparing. For { 0, 10 } the line "0->10->\n" becomes "0->10->"; for an
        // empty list "\n" becomes an empty text.
        EXPECT_EQ(sink.str(), "list: " + line.str().substr(0, line.str().size() - 1) + "|");
    }
}

// Nothing that cannot fail may say it might.
TEST(Noexcept, HoldsForEverythingThatCannotThrow) {
    // The operands of noexcept are not evaluated, so nothing is erased, popped or dereferenced
    // here. The objects exist to give the expressions their types.
    DLL list;
    const DLL& constant = list;
    static_assert(noexcept(list.begin())&& noexcept(list.end())&& noexcept(constant.begin()));
    static_assert(noexcept(constant.end())&& noexcept(list.cbegin())&& noexcept(list.cend()));
    static_assert(noexcept(list.rbegin())&& noexcept(list.rend())&& noexcept(list.crbegin()));
    static_assert(noexcept(list.crend())&& noexcept(constant.rbegin()));
    static_assert(noexcept(list.size())&& noexcept(list.empty())&& noexcept(DLL::max_size()));
    static_assert(noexcept(list.getLength())&& noexcept(list.getFirst()));
    static_assert(noexcept(list.getLast())&& noexcept(list.front())&& noexcept(list.back()));
    static_assert(noexcept(list.erase(list.cbegin())));
    static_assert(noexcept(list.erase(list.cbegin(), list.cend())));
    static_assert(noexcept(list.pop_front())&& noexcept(list.pop_back()));
    static_assert(noexcept(list.clear())&& noexcept(list.swap(list))&& noexcept(swap(list, list)));
    static_assert(std::is_nothrow_move_constructible_v<DLL>);
    static_assert(std::is_nothrow_move_assignable_v<DLL>);
    static_assert(std::is_nothrow_default_constructible_v<DLL>);
    DLL::iterator it;
    static_assert(noexcept(++it)&& noexcept(--it)&& noexcept(it++)&& noexcept(it--));
    static_assert(noexcept(*it)&& noexcept(it == it)&& noexcept(it != it));
    static_assert(noexcept(DLL::const_iterator(it))&& noexcept(DLL::reverse_iterator(it)));
    // These two can fail, on allocating a node or at the length limit. If they were noexcept, such
    // an exception would end the program.
    static_assert(!noexcept(list.push_back(0)) && !noexcept(list.insert(list.cend(), 0)));
}

TEST(LengthLimit, MaxSizeIsIntMaxAndAFullListRefusesEveryInsert) {
    EXPECT_EQ(DLL::max_size(), static_cast<std::size_t>(INT_MAX));
    DLL list { 1, 2 };
    // Both end nodes are noted so that the checks after the refused inserts can tell that no end
    // moved.
    const Node* front = list.getFirst();
    const Node* back = list.getLast();
    // The stored length alone is changed while the list keeps its two nodes, which reaches the
    // limit without building some two billion of them.
    dll::ListAccess::setLength(list, INT_MAX);
    // The four calls cover appending, pushing at the front and inserting in the middle. Each must
    // refuse before it links a node or raises the length, which would overflow an int.
    EXPECT_THROW(list.push_back(3), std::length_error);
    EXPECT_THROW(list.insert(3), std::length_error);
    EXPECT_THROW(list.push_front(3), std::length_error);
    EXPECT_THROW(list.insert(std::next(list.cbegin()), 3), std::length_error);
    EXPECT_EQ(list.getFirst(), front);
    EXPECT_EQ(list.getLast(), back);
    EXPECT_EQ(list.getFirst()->nextNode, back) << "nothing was linked in";
    EXPECT_EQ(list.getLength(), INT_MAX);

    dll::ListAccess::setLength(list, INT_MAX - 1); // one more still fits
    list.push_back(3);
    EXPECT_EQ(list.getLength(), INT_MAX);
    // Three nodes are really linked by now, so the length is put back to 3 before the invariants
    // are checked and the list is walked.
    dll::ListAccess::setLength(list, 3);
    EXPECT_EQ(brokenInvariant(list), "");
    EXPECT_EQ(valuesOf(list), (Values { 1, 2, 3 }));
}

TEST(Adaptors, InsertIteratorsFillAList) {
    const Values source { 1, 2, 3 };
    DLL list;
    // The back inserter gives 1, 2, 3. The front inserter puts each value before the last one,
    // giving 3, 2, 1, 1, 2, 3. The third copy goes in after the first three nodes and keeps its
    // order, because std::inserter steps past each value it inserts.
    std::copy(source.begin(), source.end(), std::back_inserter(list));
    std::copy(source.begin(), source.end(), std::front_inserter(list));
    std::copy(source.begin(), source.end(), std::inserter(list, std::next(list.begin(), 3)));
    EXPECT_EQ(valuesOf(list), (Values { 3, 2, 1, 1, 2, 3, 1, 2, 3 }));
    EXPECT_EQ(brokenInvariant(list), "");
}

TEST(Adaptors, QueueAndStackRunOnAList) {
    // std::queue needs push_back, pop_front, front and back from its container, and std::stack
    // needs push_back, pop_back and back, so compiling these is part of the test.
    std::queue<int, DLL> queue;
    std::stack<int, DLL> stack;
    for (int value : { 1, 2, 3 }) {
        queue.push(value);
        stack.push(value);
    }
    EXPECT_EQ(queue.size(), 3U);
    EXPECT_EQ(queue.front(), 1);
    EXPECT_EQ(queue.back(), 3);
    EXPECT_EQ(stack.top(), 3);
    Values fromQueue;
    Values fromStack;
    while (!queue.empty()) {
        // The value is read before pop, which returns nothing and removes the node that front()
        // refers to.
        fromQueue.push_back(queue.front());
        queue.pop();
    }
    while (!stack.empty()) {
        fromStack.push_back(stack.top());
        stack.pop();
    }
    EXPECT_EQ(fromQueue, (Values { 1, 2, 3 }));
    EXPECT_EQ(fromStack, (Values { 3, 2, 1 }));
    EXPECT_EQ(stack.size(), 0U);
}

// Every iterator, converted to a const_iterator, keeps all that the original could do.
TEST(ConstConversion, KeepsEveryAbilityOfTheIteratorAtEveryPosition) {
    for (const Values& values : { Values {}, Values { 5 }, Values { 1, 2, 3 } }) {
        DLL list(values.begin(), values.end());
        // The vector is a temporary that the range-for keeps alive for the whole loop. Its last
        // entry is end(), hence the guards below before reading or stepping.
        for (const DLL::iterator& it : positionsOf(list)) {
            const DLL::const_iterator c = it;
            const auto index = std::distance(list.begin(), it);
            SCOPED_TRACE(testing::Message() << values.size() << " values, position " << index);
            EXPECT_TRUE(c == it);
            if (it != list.end()) {
                EXPECT_EQ(&*c, &*it);
                EXPECT_TRUE(std::next(c) == std::next(it));
            }
            // This runs for end() too, so the conversion must carry over whatever the iterator
            // uses to find the back node from there.
            if (it != list.begin()) {
                EXPECT_EQ(&*std::prev(c), &*std::prev(it)) << "steps back, from end() too";
            }
            // A const_reverse_iterator can be made from the const_iterator directly or by way of a
            // reverse_iterator, and both ways must agree.
            const DLL::const_reverse_iterator reverse { c };
            EXPECT_TRUE(reverse == DLL::const_reverse_iterator(DLL::reverse_iterator(it)));
            EXPECT_TRUE(reverse.base() == c);
            // A reverse iterator reads the value before its base. With begin() as base it is the
            // reverse end and must not be read.
            if (it != list.begin()) {
                EXPECT_EQ(&*reverse, &*std::prev(it));
            }
            // With three values and index 1, two steps remain to cend().
            EXPECT_EQ(std::distance(c, list.cend()),
                      static_cast<std::ptrdiff_t>(values.size()) - index);
        }
    }
}

// Code written for std::list calls std's iterator functions and algorithms unqualified; they are
// found by argument-dependent lookup, as namespace std is associated with the iterators' types.
// A template, so that nothing but that lookup can find them.
template <class It> void callStdUnqualified(It from, It to, const Values& values) {
    // The constants 4 and 10 are fixed here, so a caller must pass a range of four values that add
    // up to 10. They must also differ from one another, or find could stop before at.
    EXPECT_EQ(distance(from, to), 4);
    EXPECT_EQ(*next(from), values[1]);
    EXPECT_EQ(*prev(to), values[3]);
    It at = from;
    advance(at, 2);
    EXPECT_EQ(*at, values[2]);
    EXPECT_TRUE(find(from, to, values[2]) == at);
    EXPECT_EQ(accumulate(from, to, 0), 10);
}

TEST(ArgumentDependentLookup, FindsStdsFunctionsForEveryIteratorType) {
    DLL list { 1, 2, 3, 4 };
    const DLL& constant = list;
    callStdUnqualified(list.begin(), list.end(), { 1, 2, 3, 4 });
    callStdUnqualified(constant.begin(), constant.end(), { 1, 2, 3, 4 });
    // std::reverse_iterator is itself a member of std, so lookup succeeds for it directly; the two
    // forward calls above are the ones that test the list's own iterator types.
    callStdUnqualified(list.rbegin(), list.rend(), { 4, 3, 2, 1 });
    callStdUnqualified(constant.rbegin(), constant.rend(), { 4, 3, 2, 1 });
}

// ...at no cost in size: a node and a list, as before.
static_assert(sizeof(DLL::iterator) == 2 * sizeof(void*));
static_assert(sizeof(DLL::const_reverse_iterator) == 2 * sizeof(void*));
// Copying an iterator must stay a plain copy of its bytes, with no registration in the list or
// other bookkeeping.
static_assert(std::is_trivially_copyable_v<DLL::iterator>);

TEST(IteratorValidity, ErasePopsAndClearInvalidateOnlyTheRemovedNodes) {
    DLL list { 0, 1, 2, 3, 4, 5 };
    // at[i] stands on the node holding i, and at[6] is end(). Once 0, 5 and 2 are removed, at[0],
    // at[5] and at[2] must not be used again.
    const auto at = positionsOf(list);
    list.pop_front();  // 0
    list.pop_back();   // 5
    list.erase(at[2]); // 2
    EXPECT_EQ(*at[1], 1);
    EXPECT_EQ(*at[3], 3);
    EXPECT_TRUE(std::next(at[1]) == at[3]);
    EXPECT_TRUE(std::prev(at[3]) == at[1]);
    // With 5 popped, the node holding 4 is the back node, so one step on from it is end().
    EXPECT_TRUE(std::next(at[4]) == list.end());
    EXPECT_EQ(Values(at[1], list.end()), (Values { 1, 3, 4 }));
    // Going in before the 3, the 7 makes the list 1, 7, 3, 4. The two pushes then make it 8, 1, 7,
    // 3, 4, 9, and the range from at[1] up to at[4] reads 1, 7, 3.
    list.insert(at[3], 7);
    list.push_front(8);
    list.push_back(9);
    EXPECT_EQ(Values(at[1], DLL::iterator(at[4])), (Values { 1, 7, 3 }));
    EXPECT_EQ(*std::prev(at[1]), 8);
    EXPECT_EQ(*std::next(at[4]), 9);
    // This frees the remaining nodes, so at.back() is the one held iterator that may still be
    // compared.
    list.clear();
    EXPECT_TRUE(at.back() == list.end()) << "end() outlives clear";
}

} // namespace
