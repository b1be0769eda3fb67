// Built as C++20: the list is a range that the ranges library accepts as bidirectional and sized;
// its range members take every kind of input range; and it is totally ordered by <=>.
#include "DoubleEndedLinkedList.hpp"
#include "list_checks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <compare>
#include <concepts>
#include <csignal>
#include <cstddef>
#include <iterator>
#include <ranges>
#include <stdexcept>
#include <vector>

// The const list is asserted beside the plain one because the library looks at each separately: a
// const list has only its const members to offer.
static_assert(std::ranges::bidirectional_range<DLL>);
static_assert(std::ranges::bidirectional_range<const DLL>);
static_assert(std::ranges::sized_range<DLL>);
static_assert(std::ranges::sized_range<const DLL>);
// The beginning and the end have one type, so the pair also suits the older algorithms, which take
// two iterators of the same type.
static_assert(std::ranges::common_range<DLL>);
static_assert(std::bidirectional_iterator<DLL::iterator>);
static_assert(std::bidirectional_iterator<DLL::const_iterator>);
static_assert(std::bidirectional_iterator<DLL::reverse_iterator>);
static_assert(std::bidirectional_iterator<DLL::const_reverse_iterator>);
static_assert(std::output_iterator<DLL::iterator, int>);
// A const_iterator must not let a value be written through it, and this holds that at compile
// time.
static_assert(!std::output_iterator<DLL::const_iterator, int>);
// A walk with an iterator may stop at a const_iterator such as cend().
static_assert(std::sentinel_for<DLL::const_iterator, DLL::iterator>);
static_assert(std::three_way_comparable<DLL>);
static_assert(std::totally_ordered<DLL>);
static_assert(std::is_same_v<decltype(DLL {} <=> DLL {}), std::strong_ordering>);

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
    // Writes through the plain list's iterators. The count below then reads the same nodes through
    // a const list.
    std::ranges::fill(list, 7);
    EXPECT_EQ(std::ranges::count(std::as_const(list), 7), 4);
    EXPECT_TRUE(std::ranges::empty(DLL {}));
}

// The first differing value decides, whatever the lengths: { 2 } is above { 1, 5 }. If one list
// runs out first, the shorter is less, so an empty list is below even { INT_MIN }. With { -1, 9 }
// below { 0 }, values compare as signed.
TEST(ThreeWayComparison, OrdersListsLexicographically) {
    EXPECT_EQ(DLL({ 1, 2 }) <=> DLL({ 1, 3 }), std::strong_ordering::less);
    EXPECT_EQ(DLL({ 1, 2 }) <=> DLL({ 1 }), std::strong_ordering::greater);
    EXPECT_EQ(DLL({ 1, 2 }) <=> DLL({ 1, 2 }), std::strong_ordering::equal);
    EXPECT_EQ(DLL {} <=> DLL({ INT_MIN }), std::strong_ordering::less);
    EXPECT_TRUE(DLL({ -1, 9 }) < DLL({ 0 }));
    EXPECT_TRUE(DLL({ 2 }) >= DLL({ 1, 5 }));
}

using Values = std::vector<int>;

// A vector's values, seen as one kind of range, counting how often a value is read. A move-only
// range's iterator cannot be copied, only moved.
enum class Kind { SizedSinglePass, ForwardWithoutSize, SinglePass, SizedMoveOnly, MoveOnly };

// Used as the iterator's base, this leaves its implicit copies in place, while MoveOnly's deleted
// copies delete them, so one Iterator class serves both sorts.
struct Copyable {};
struct MoveOnly {
    MoveOnly() = default;
    MoveOnly(const MoveOnly&) = delete;
    MoveOnly& operator=(const MoveOnly&) = delete;
    MoveOnly(MoveOnly&&) = default;
    MoveOnly& operator=(MoveOnly&&) = default;
    ~MoveOnly() = default;
};

// It refers to the vector without copying it, so the vector must outlive it. Its iterators point
// at its own read counter, so they must not outlive it either.
template <Kind K> class Source {
    static constexpr bool moveOnly = K == Kind::SizedMoveOnly || K == Kind::MoveOnly;

public:
    class Iterator : std::conditional_t<moveOnly, MoveOnly, Copyable> {
    public:
        using iterator_concept =
            std::conditional_t<K == Kind::ForwardWithoutSize, std::forward_iterator_tag,
                               std::input_iterator_tag>;
        using value_type = long; // converts to int
        using difference_type = std::ptrdiff_t;

        // Leaves both pointers null: such an iterator may be assigned to but not read. A forward
        // iterator must be default-constructible.
        Iterator() = default;
        Iterator(const int* position, int* readCount)
            : at { position }
            , reads { readCount } {}
        // Each dereference counts as one read, while stepping and comparing count none. A member
        // may therefore walk a forward range to count it and still show a single read for each
        // value. The counter is reached through a pointer, so this can stay const, as the
        // library's readable concept needs.
        long operator*() const {
            ++*reads;
            return static_cast<long>(*at);
        }
        Iterator& operator++() {
            ++at;
            return *this;
        }
        // The result type is deduced for each kind. A move-only iterator cannot hand back its old
        // self, so it returns void, which an input iterator may do. The others return a copy of
        // the old position, which a forward iterator must.
        auto operator++(int) {
            if constexpr (moveOnly) {
                ++at;
            } else {
                Iterator old = *this;
                ++at;
                return old;
            }
        }
        bool operator==(const Iterator& other) const { return at == other.at; }
        const int* at { nullptr };

    private:
        int* reads { nullptr };
    };
    // Not a subtractable sentinel, so that only size() can make the range sized.
    struct End {
        const int* at;
        friend bool operator==(const Iterator& it, const End& end) { return it.at == end.at; }
    };

    explicit Source(const Values& read)
        : values { read } {}
    // Not const, since the iterators write to reads. A const Source is therefore no range, and the
    // tests pass it as a plain lvalue.
    Iterator begin() { return { values.data(), &reads }; }
    [[nodiscard]] End end() const { return { values.data() + values.size() }; }
    // The constraint removes size() from the other kinds altogether. If it merely existed there,
    // the library would take them for sized ranges and the paths for uncounted input would go
    // untested.
    [[nodiscard]] std::size_t size() const
        requires(K == Kind::SizedSinglePass || K == Kind::SizedMoveOnly) {
        return values.size();
    }

    // Adds up over all iterators made from this object, so a test that checks it starts with a
    // fresh source.
    int reads { 0 };

private:
    const Values& values;
};

// These hold each kind to its name. If one gained a size or a second pass by accident, the tests
// would still pass but would no longer reach the path they are meant for.
static_assert(std::ranges::sized_range<Source<Kind::SizedSinglePass>>);
static_assert(!std::ranges::forward_range<Source<Kind::SizedSinglePass>>);
static_assert(std::ranges::forward_range<Source<Kind::ForwardWithoutSize>>);
static_assert(!std::ranges::sized_range<Source<Kind::ForwardWithoutSize>>);
static_assert(std::ranges::input_range<Source<Kind::SinglePass>>);
static_assert(!std::ranges::sized_range<Source<Kind::SinglePass>>);
static_assert(!std::ranges::forward_range<Source<Kind::SinglePass>>);
static_assert(std::ranges::sized_range<Source<Kind::SizedMoveOnly>>);
static_assert(!std::copyable<std::ranges::iterator_t<Source<Kind::SizedMoveOnly>>>);
static_assert(std::ranges::input_range<Source<Kind::MoveOnly>>);
static_assert(!std::ranges::sized_range<Source<Kind::MoveOnly>>);
static_assert(!std::copyable<std::ranges::iterator_t<Source<Kind::MoveOnly>>>);

// Runs a check once with each kind of range.
template <template <class> class Check> void forEveryKind() {
    {
        // The trace lasts to the end of its block, so a failure names only the kind that was
        // running.
        SCOPED_TRACE("sized, single pass");
        Check<Source<Kind::SizedSinglePass>>::run();
    }
    {
        SCOPED_TRACE("forward, without a size");
        Check<Source<Kind::ForwardWithoutSize>>::run();
    }
    {
        SCOPED_TRACE("single pass");
        Check<Source<Kind::SinglePass>>::run();
    }
    {
        SCOPED_TRACE("sized, move-only");
        Check<Source<Kind::SizedMoveOnly>>::run();
    }
    {
        SCOPED_TRACE("move-only");
        Check<Source<Kind::MoveOnly>>::run();
    }
}

// No node, one node and several, against as many new values. The two sets share no value, so one
// in the wrong place or from the wrong side shows in the comparison.
const std::vector<Values> lists { {}, { 1 }, { 1, 2, 3 } };
const std::vector<Values> sources { {}, { 7 }, { 7, 8, 9 } };

// What a vector's insert of the same values gives, and the position it returns.
template <class TypeParam> struct InsertRangeCase {
    // Tries every position of every list, the end included: 1, 2 and 4 positions for the three
    // lists, times three sources, makes 21 inserts for each kind of range.
    static void run() {
        for (const Values& before : lists) {
            for (const Values& values : sources) {
                for (std::size_t at = 0; at <= before.size(); ++at) {
                    SCOPED_TRACE(testing::Message()
                                 << testing::PrintToString(values) << " into "
                                 << testing::PrintToString(before) << " at " << at);
                    const auto offset = static_cast<std::ptrdiff_t>(at);
                    Values expected = before;
                    // The vector returns the first inserted value's position, or the given one if
                    // nothing was inserted. { 7, 8, 9 } into { 1, 2, 3 } at 1 gives { 1, 7, 8, 9,
                    // 2, 3 } and offset 1. An empty source also gives offset 1, so the list must
                    // return pos itself.
                    const auto made =
                        expected.insert(expected.begin() + offset, values.begin(), values.end());
                    DLL list(before.begin(), before.end());
                    TypeParam source { values };
                    const auto it = list.insert_range(std::next(list.cbegin(), offset), source);
                    EXPECT_EQ(brokenInvariant(list), "");
                    EXPECT_EQ(valuesOf(list), expected);
                    EXPECT_EQ(std::distance(list.begin(), it), made - expected.begin());
                    // Also holds where the range is counted first, since counting must step over
                    // the values without reading them.
                    EXPECT_EQ(source.reads, static_cast<int>(values.size())) << "each read once";
                }
            }
        }
    }
};

TEST(RangeMembers, InsertRangeInsertsBeforePosAsAVectorDoes) {
    forEveryKind<InsertRangeCase>();
}

template <class TypeParam> struct AppendPrependAssignCase {
    static void run() {
        for (const Values& before : lists) {
            for (const Values& values : sources) {
                SCOPED_TRACE(testing::Message() << testing::PrintToString(values) << " and "
                                                << testing::PrintToString(before));
                Values appended = before;
                appended.insert(appended.end(), values.begin(), values.end());
                // The new values go in front as a block in their own order, not reversed as
                // repeated single pushes would leave them: { 7, 8, 9 } before { 1 } is { 7, 8, 9,
                // 1 }.
                Values prepended = values;
                prepended.insert(prepended.end(), before.begin(), before.end());

                DLL list(before.begin(), before.end());
                TypeParam source { values };
                list.append_range(source);
                EXPECT_EQ(valuesOf(list), appended);
                // Puts back the starting values, so that the prepend is judged apart from the
                // append before it.
                list.assign(before.begin(), before.end());
                TypeParam again { values };
                list.prepend_range(again);
                EXPECT_EQ(valuesOf(list), prepended);
                // The list still holds the prepended values, so it is at least as long as this
                // source: here assign_range shrinks the list or keeps its length. AssignReuseCase
                // covers growth.
                TypeParam assigned { values };
                list.assign_range(assigned);
                EXPECT_EQ(brokenInvariant(list), "");
                EXPECT_EQ(valuesOf(list), values);
                EXPECT_EQ(assigned.reads, static_cast<int>(values.size())) << "each read once";
            }
        }
    }
};

TEST(RangeMembers, AppendPrependAndAssignAsAVectorDoes) {
    forEveryKind<AppendPrependAssignCase>();
}

// A sized or forward range is counted before it is read, so assign_range writes its values into
// the target's own nodes, freeing the surplus or making only the missing ones at the back.
template <class TypeParam> struct AssignReuseCase {
    static void run() {
        // For a single-pass range without a size the body is empty, as reuse is not promised
        // there.
        if constexpr (std::ranges::forward_range<TypeParam> ||
                      std::ranges::sized_range<TypeParam>) {
            for (const Values& before : lists) {
                for (const Values& values : sources) {
                    SCOPED_TRACE(testing::Message() << testing::PrintToString(values) << " over "
                                                    << testing::PrintToString(before));
                    DLL list(before.begin(), before.end());
                    // Addresses taken before the assignment. Equal addresses afterwards show that
                    // the nodes were kept, which equal values alone could not.
                    std::vector<const Node*> nodes = nodesInOrder(list);
                    TypeParam source { values };
                    list.assign_range(source);
                    EXPECT_EQ(valuesOf(list), values);
                    const std::vector<const Node*> after = nodesInOrder(list);
                    // Cuts the comparison to the shorter length: { 7 } over { 1, 2, 3 } compares
                    // one node, and so does { 7, 8, 9 } over { 1 }. It also drops the addresses of
                    // freed nodes, which are at no time dereferenced.
                    nodes.resize(std::min(nodes.size(), after.size()));
                    EXPECT_TRUE(std::equal(nodes.begin(), nodes.end(), after.begin()))
                        << "the target's nodes, in order, come first";
                }
            }
        }
    }
};

TEST(RangeMembers, AssignRangeFromACountableRangeReusesTheTargetsNodes) {
    forEveryKind<AssignReuseCase>();
}

// A sized or forward range is counted before a value is read; a single-pass one is refused at
// the first value past max_size(), and what was made is freed.
template <class TypeParam> struct RefusalCase {
    static void run() {
        const Values two { 3, 4 };
        DLL list { 1, 2 };
        const Node* front = list.getFirst();
        // Claims a length near the limit while the list has just two nodes, so the limit is
        // reached without making them all. One more value fits and two do not.
        dll::ListAccess::setLength(list, INT_MAX - 1);
        TypeParam source { two };
        EXPECT_THROW(list.insert_range(list.cbegin(), source), std::length_error);
        TypeParam appended { two };
        EXPECT_THROW(list.append_range(appended), std::length_error);
        const bool counted =
            std::ranges::forward_range<TypeParam> || std::ranges::sized_range<TypeParam>;
        // A counted range is refused before any read. A single-pass one has its first value, 3,
        // read, since that still fits. The range is then found not to be at its end, and the
        // refusal comes before 4 is read.
        EXPECT_EQ(source.reads, counted ? 0 : 1) << "read up to the value that does not fit";
        EXPECT_EQ(list.getLength(), INT_MAX - 1);
        EXPECT_EQ(list.getFirst(), front);
        // The two nodes are still neighbours, so nothing was left linked between them.
        EXPECT_EQ(list.getFirst()->nextNode, list.getLast());
        // The true length goes back before the invariants are checked, since the list has two
        // nodes.
        dll::ListAccess::setLength(list, 2);
        EXPECT_EQ(brokenInvariant(list), "");
    }
};

TEST(RangeMembers, RefusePastMaxSizeWithNothingChanged) {
    forEveryKind<RefusalCase>();
}

#if defined(DLL_HARDENED) || !defined(NDEBUG)
// As every insert, insert_range takes a position in its own list, whatever the range.
TEST(InsertRangeDeathTest, AtAnotherListsEndEndsTheProgram) {
    // A vector can be counted and the Source below cannot, so both ways through insert_range must
    // refuse the position, with the same message.
    const Values two { 4, 5 };
    DLL list { 1 };
    const DLL other { 9 };
    const char* const message = "^DoubleEndedLinkedList: insert: the end of another list\n$";
    EXPECT_EXIT(list.insert_range(other.cend(), two), testing::KilledBySignal(SIGABRT), message);
    EXPECT_EXIT(
        {
            Source<Kind::SinglePass> source { two };
            list.insert_range(other.cend(), source);
        },
        testing::KilledBySignal(SIGABRT), message);
}
#endif

// A list's range of itself is copied before any node is linked in.
TEST(RangeMembersOfAListItself, CopyItBeforeLinking) {
    DLL list { 1, 2 };
    // If nodes were linked in while the list was read, the walk would keep meeting new ones before
    // the end and would not stop.
    list.append_range(list);
    EXPECT_EQ(valuesOf(list), (Values { 1, 2, 1, 2 }));
    // Before the second node: { 1 }, then the copy { 1, 2, 1, 2 }, then the remaining { 2, 1, 2 }.
    // The position lies inside the range being read, so the copy must be complete before the first
    // link changes.
    list.insert_range(std::next(list.cbegin()), list);
    EXPECT_EQ(valuesOf(list), (Values { 1, 1, 2, 1, 2, 2, 1, 2 }));
    EXPECT_EQ(brokenInvariant(list), "");
}

} // namespace
