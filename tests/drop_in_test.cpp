// The list in place of std::list<int>: every scenario runs on both, and what each observes must
// agree. Then the guarantees std::list does not give: the strong guarantee for refused counts,
// assignment that keeps the target's nodes, and inserts of a list's own range.
#include "DoubleEndedLinkedList.hpp"
#include "list_checks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <forward_list>
#include <functional>
#include <iterator>
#include <list>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using Values = std::vector<int>;

// What a scenario saw, one line a step: the values both ways and the size, or a returned
// position or value.
class Trace {
public:
    // The same values are read through both link directions, so {1, 2} gives "step: 1 2 | back to
    // front: 2 1 | size 2". A wrong backward link shows in the second part even when the forward
    // walk is right.
    template <class List> void list(const char* step, const List& list) {
        std::string line = std::string(step) + ": ";
        for (int value : list)
            line += std::to_string(value) + ' ';
        line += "| back to front: ";
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            line += std::to_string(*it) + ' ';
        lines.push_back(line + "| size " + std::to_string(list.size()));
        // Only DLL gets the invariant check. A "broken" line has no counterpart in the trace of
        // std::list, so it makes the final comparison fail and carries the description into the
        // failure message.
        if constexpr (std::is_same_v<List, DLL>) {
            if (!brokenInvariant(list).empty())
                lines.push_back("broken: " + brokenInvariant(list));
        }
    }
    // Where a returned iterator stands, counted from the front.
    template <class List, class It> void position(const char* step, const List& list, It at) {
        // The conversion lets callers pass either kind of iterator and gives std::distance two
        // arguments of one type. Callers change the list inside the argument list, so the change
        // is complete before this body runs and the count is taken on the changed list.
        note(step, std::distance(list.begin(), typename List::const_iterator(at)));
    }
    void note(const char* step, long long value) {
        lines.push_back(std::string(step) + " = " + std::to_string(value));
    }

    std::vector<std::string> lines;
};

// Runs the same generic code on either list type.
struct Scenario {
    const char* name;
    // The pointers only carry a type for the generic code to deduce. The test passes nullptr for
    // both, so a scenario must not dereference them.
    std::function<void(Trace&, std::list<int>*)> onStdList;
    std::function<void(Trace&, DLL*)> onDLL;
};

// Run is a generic lambda. Each wrapper keeps its own copy and calls it with a different pointer
// type, which makes the compiler instantiate the body once for each list.
template <class Run> Scenario scenario(const char* name, Run run) {
    return { name, [run](Trace& t, std::list<int>* tag) { run(t, tag); },
             [run](Trace& t, DLL* tag) { run(t, tag); } };
}

// GoogleTest finds this by argument-dependent lookup and prints the name as the parameter, instead
// of the raw bytes of the struct.
void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

// Turns the deduced type of the tag back into the list type: DLL* becomes DLL.
template <class List> using ListOf = std::remove_pointer_t<List>;

// Each builds its lists with the type it is given, `List` being std::list<int>* or DLL*.
std::vector<Scenario> scenarios() {
    // Static, so that the lambdas can use it without a capture and it still exists when they run,
    // long after this function has returned.
    static const Values five { 1, 2, 3, 4, 5 };
    return {
        scenario("Constructors",
                 [](Trace& t, auto* tag) {
                     using L = ListOf<decltype(tag)>;
                     t.list("L(0)", L(0));
                     // One count gives that many value-initialised elements, here 0 0 0. The
                     // braces in L { 3 } below choose the initializer list instead and give the
                     // single value 3.
                     t.list("L(3)", L(3));
                     // Both arguments are int, so they also fit a constructor template taking two
                     // iterators. They must be read as a count and a value: 7 7 7.
                     t.list("L(3, 7)", L(3, 7));
                     t.list("L(2, 5)", L(2, 5));
                     t.list("L{3}", L { 3 });
                     t.list("L(first, last)", L(five.begin(), five.end()));
                     // Stream iterators are single-pass, so the constructor cannot count this
                     // range first and then go back to read it.
                     std::istringstream text { "7 8 9" };
                     t.list("L(istream)",
                            L(std::istream_iterator<int>(text), std::istream_iterator<int>()));
                 }),
        scenario("CopiesAreDeep",
                 [](Trace& t, auto* tag) {
                     using L = ListOf<decltype(tag)>;
                     for (const Values& values : { Values {}, Values { 1 }, five }) {
                         L source(values.begin(), values.end());
                         L copy = source;
                         t.list("copy", copy);
                         // Each side is changed once and both are then listed, so a shared node
                         // would show up. From {1}, the source becomes -1 and the copy 1 9.
                         copy.push_back(9);
                         if (!source.empty())
                             source.front() = -1;
                         t.list("source after changes", source);
                         t.list("copy after changes", copy);
                         // The parameter is one more copy, destroyed when the call ends while the
                         // source still holds its own nodes.
                         const auto byValue = [](L list) { return list.size(); };
                         t.note("passed by value", static_cast<long long>(byValue(source)));
                     }
                 }),
        scenario(
            "CopyAssignmentAtEveryLength",
            [](Trace& t, auto* tag) {
                using L = ListOf<decltype(tag)>;
                // Every length is assigned onto every other, sixteen pairs in all. They cover
                // empty onto empty, equal lengths, a target short of nodes (three values onto one
                // node) and a target with nodes to spare (one value onto three).
                const std::vector<Values> lengths { {}, { 1 }, { 1, 2, 3 }, { 4, 5, 6, 7, 8 } };
                for (const Values& from : lengths) {
                    for (const Values& to : lengths) {
                        const L source(from.begin(), from.end());
                        L target(to.begin(), to.end());
                        target = source;
                        t.list("target", target);
                    }
                }
                L self(five.begin(), five.end());
                const L& same = self;
                // Source and target are the same object here, so the assignment must not free or
                // overwrite values it has still to read. The trace should show 1 2 3 4 5.
                self = same; // cppcheck-suppress selfAssignment
                t.list("self-assigned", self);
                self = { 9, 8 };
                t.list("= {9, 8}", self);
            }),
        scenario("Assign",
                 [](Trace& t, auto* tag) {
                     using L = ListOf<decltype(tag)>;
                     // The starting lengths make the first assign grow the list from 0 or 2 and
                     // shrink it from 5. After that the length goes 3, 5, 2, 6, 0 whatever the
                     // start, so growing and shrinking alternate.
                     for (int length : { 0, 2, 5 }) {
                         L list(static_cast<std::size_t>(length), 1);
                         list.assign(3, 7);
                         t.list("assign(3, 7)", list);
                         list.assign(five.begin(), five.end());
                         t.list("assign(forward)", list);
                         std::istringstream text { "4 3" };
                         list.assign(std::istream_iterator<int>(text),
                                     std::istream_iterator<int>());
                         t.list("assign(single pass)", list);
                         list.assign({ 6, 5, 4, 3, 2, 1 });
                         t.list("assign({...})", list);
                         list.assign(0, 7);
                         t.list("assign(0, 7)", list);
                     }
                 }),
        scenario("Emplace",
                 [](Trace& t, auto* tag) {
                     using L = ListOf<decltype(tag)>;
                     L list;
                     // Both calls return references to the stored elements, and the first must
                     // stay valid after the second adds a node. The writes below go through them,
                     // so the list then reads -1 50.
                     int& back = list.emplace_back(5);
                     int& front = list.emplace_front();
                     t.note("emplace_back's value", back);
                     t.note("emplace_front's value", front);
                     back = 50;
                     front = -1;
                     t.list("written through them", list);
                     t.position("emplace(end)", list, list.emplace(list.cend(), 7));
                     // Arguments are converted to int as the element is made, so 3.9 is stored as
                     // 3 and the 'a' below as its character code. The returned position is 1, that
                     // of the new element.
                     t.position("emplace(middle)", list,
                                list.emplace(std::next(list.cbegin()), 3.9));
                     t.position("emplace(begin)", list, list.emplace(list.cbegin(), 'a'));
                     t.list("after emplace", list);
                 }),
        scenario("InsertManyAtFrontMiddleAndEnd",
                 [](Trace& t, auto* tag) {
                     using L = ListOf<decltype(tag)>;
                     for (const Values& values : { Values {}, Values { 1 }, five }) {
                         for (std::size_t at = 0; at <= values.size(); at += 2) {
                             L list(values.begin(), values.end());
                             // Inserting into a list leaves its iterators valid, so this one
                             // position serves all the calls below, and each puts its values after
                             // those of the call before.
                             const auto pos = std::next(list.cbegin(), static_cast<long>(at));
                             t.position("insert(pos, 3, 9)", list, list.insert(pos, 3, 9));
                             // With nothing to insert, the result is the given position itself.
                             // For an empty list, the three nines above were reported at 0 and
                             // this call reports 3, the place pos has moved to.
                             t.position("insert(pos, 0, 9)", list, list.insert(pos, 0, 9));
                             t.position("insert(forward)", list,
                                        list.insert(pos, five.begin(), five.begin() + 2));
                             t.position("insert(empty)", list,
                                        list.insert(pos, five.begin(), five.begin()));
                             std::istringstream text { "-1 -2 -3" };
                             t.position("insert(single pass)", list,
                                        list.insert(pos, std::istream_iterator<int>(text),
                                                    std::istream_iterator<int>()));
                             t.position("insert({...})", list, list.insert(pos, { 8, 9 }));
                             t.position("insert({})", list, list.insert(pos, {}));
                             // Starting from an empty list, this reads 9 9 9 1 2 -1 -2 -3 8 9.
                             t.list("after", list);
                         }
                     }
                 }),
        scenario("InsertOwnRange",
                 [](Trace& t, auto* tag) {
                     using L = ListOf<decltype(tag)>;
                     L list(five.begin(), five.end());
                     // The whole list goes in before its own first element, giving 1 2 3 4 5 twice
                     // over and position 0.
                     t.position("insert(begin, whole list)", list,
                                list.insert(list.cbegin(), list.cbegin(), list.cend()));
                     // The target position lies inside the source range: 2 3 4 go in before that
                     // same 4. Linking each value in while walking the source would step from 3
                     // onto the new nodes and never reach the end of the range. The right result
                     // starts 1 2 3 2 3 4 4 5, with position 3.
                     t.position("insert(middle, a part)", list,
                                list.insert(std::next(list.cbegin(), 3), std::next(list.cbegin()),
                                            std::next(list.cbegin(), 4)));
                     t.list("after", list);
                 }),
        scenario("Resize",
                 [](Trace& t, auto* tag) {
                     using L = ListOf<decltype(tag)>;
                     for (const Values& values : { Values {}, Values { 1 }, five }) {
                         // The lengths fall below, at and above those of the starting lists. For
                         // {1} and length 4 the steps give 1 0 0 0, then 1 0 0 0 6 6, and the last
                         // call must add no 7.
                         for (int length : { 0, 1, 2, 4, 5, 8 }) {
                             const auto size = static_cast<std::size_t>(length);
                             L list(values.begin(), values.end());
                             list.resize(size);
                             t.list("resize(n)", list);
                             list.resize(size + 2, 6);
                             t.list("resize(n + 2, 6)", list);
                             list.resize(size + 2, 7);
                             t.list("resize to its length", list);
                         }
                     }
                 }),
        scenario(
            "Ordering",
            [](Trace& t, auto* tag) {
                using L = ListOf<decltype(tag)>;
                // The pairs include equal lists, a list against its own prefix ({1} and {1, 2}),
                // and a shorter list that is the greater because its first value decides ({2} and
                // {1, 3}).
                const std::vector<Values> lists { {}, { 1 }, { 1, 2 }, { 1, 3 }, { 2 }, { -1, 5 } };
                for (const Values& left : lists) {
                    for (const Values& right : lists) {
                        const L a(left.begin(), left.end());
                        const L b(right.begin(), right.end());
                        // The four answers are packed into one number, a digit for each operator.
                        // Less gives 1100, equal gives 101 and greater gives 11, so operators that
                        // contradict each other show as some other value.
                        t.note("<, <=, >, >=",
                               (a < b) * 1000 + (a <= b) * 100 + (a > b) * 10 + (a >= b));
                    }
                }
            }),
        // As a primer's exercises write them: std's functions unqualified, with no using-directive,
        // found by argument-dependent lookup on the list itself.
        scenario("UnqualifiedCallsOfStdsFunctions",
                 [](Trace& t, auto* tag) {
                     using L = ListOf<decltype(tag)>;
                     L lst;
                     L lst3;
                     std::copy(five.begin(), five.end(), back_inserter(lst));
                     // Each value goes in front of the last one, so this list comes out as 3 2 1.
                     std::copy(five.begin(), five.begin() + 3, front_inserter(lst3));
                     t.list("back_inserter", lst);
                     t.list("front_inserter", lst3);
                     // The nines go in before the third element and keep their order with what
                     // follows: 1 2 9 9 3 4 5. The size noted next is therefore 7.
                     std::fill_n(inserter(lst, std::next(begin(lst), 2)), 2, 9);
                     t.list("inserter", lst);
                     t.note("size", static_cast<long long>(size(lst)));
                     t.note("empty", empty(lst));
                     t.note("empty of an empty list", empty(L {}));
                     t.note("distance(begin, end)", distance(begin(lst), end(lst)));
                     t.note("distance(cbegin, cend)", distance(cbegin(lst3), cend(lst3)));
                     // The const reference makes the call below use the const form of rbegin.
                     const L& constant = lst;
                     t.note("*rbegin", *rbegin(constant));
                     t.note("*prev(rend)", *std::prev(rend(lst)));
                     t.note("distance(crbegin, crend)", distance(crbegin(lst3), crend(lst3)));
#if defined(__cpp_lib_ssize) && __cpp_lib_ssize >= 201902L
                     // std::ssize came with C++20, so this step is compiled only where the library
                     // announces it. Both traces gain or lose the line together.
                     t.note("ssize", ssize(lst));
#endif
                 }),
        // The reference's own uses of std::reverse_iterator, and what a reverse iterator holds
        // through changes to the list.
        scenario("StdReverseIterator",
                 [](Trace& t, auto* tag) {
                     using L = ListOf<decltype(tag)>;
                     L l { 5, 6, 7, 8 };
                     // Spelling the type out requires the list's own rbegin() to convert to
                     // std::reverse_iterator over its iterator. It reads 8, and its base is end().
                     const std::reverse_iterator<typename L::iterator> r { l.rbegin() };
                     t.note("*r", *r);
                     t.note("r.base() is end()", r.base() == l.end());
                     // Deduction copies a reverse iterator, as for any class template.
                     const auto rl = std::reverse_iterator { l.rbegin() };
                     t.note("rl is a reverse_iterator",
                            std::is_same_v<decltype(rl), const typename L::reverse_iterator>);
                     t.list("walked from rl", L(rl, l.rend()));
                     // A reverse iterator reads the element before its base. Two steps on from 8
                     // it reads 6 while its base stands at 7, so the forward walk gives 7 8.
                     t.list("walked forwards from rl's base", L(std::next(rl, 2).base(), l.end()));
                     t.list("reversed twice", L(std::make_reverse_iterator(l.rend()),
                                                std::make_reverse_iterator(l.rbegin())));
                     t.note("make_reverse_iterator(end) is rbegin",
                            std::make_reverse_iterator(l.end()) == l.rbegin());
                     // It holds the node after the one it reads.
                     const auto before = l.rbegin();
                     // The saved iterator has end() as its base, so it reads whatever is last at
                     // the moment: 9 after this call, not 8.
                     l.push_back(9);
                     t.note("rbegin from before push_back", *before);
                     const auto second = std::next(l.rbegin());
                     // The iterator reads 8 but its base is the node of 9. Erasing 8 leaves that
                     // base valid, and the same iterator then reads 7, the new neighbour.
                     l.erase(std::prev(second.base()));
                     t.note("after erasing the node it read", *second);
                     t.list("after", l);
                 }),
    };
}

class AsStdList : public testing::TestWithParam<Scenario> {};

// Runs one scenario on both lists and compares the traces line by line. The check that the trace
// is not empty matters because two empty traces would be equal and pass without testing anything.
TEST_P(AsStdList, TheListObservesWhatStdListDoes) {
    Trace ours;
    Trace standard;
    GetParam().onDLL(ours, nullptr);
    GetParam().onStdList(standard, nullptr);
    ASSERT_FALSE(standard.lines.empty());
    EXPECT_EQ(ours.lines, standard.lines);
}

// The scenario's name becomes part of the test's name, so it must be unique and made of letters
// and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Scenarios, AsStdList, testing::ValuesIn(scenarios()),
                         [](const auto& test) { return std::string(test.param.name); });

// What argument-dependent lookup finds for the list is std's own functions, so a caller's
// using-directive or using-declarations beside it name the same ones: no call is ambiguous.
TEST(UnqualifiedStdFunctions, AreNotAmbiguousBesideAUsingDirectiveOrDeclarations) {
    DLL list { 1, 2, 3 };
    {
        using namespace std;
        DLL copy;
        // An ambiguous name would stop this file from compiling, so building it is the larger part
        // of the test. The values checked below show that the calls also do their work: 1 2 3 is
        // copied, then 4 goes to the end and 0 to the front.
        copy_n(begin(list), size(list), back_inserter(copy));
        *inserter(copy, end(copy)) = 4;
        *front_inserter(copy) = 0;
        EXPECT_EQ(valuesOf(copy), (Values { 0, 1, 2, 3, 4 }));
        EXPECT_FALSE(empty(copy));
        EXPECT_EQ(distance(rbegin(copy), rend(copy)), 5);
        EXPECT_EQ(distance(cbegin(copy), cend(copy)), 5);
    }
    {
        using std::begin;
        using std::end;
        using std::size;
        // No using-declaration names distance here, so it is found through the types of its
        // arguments while begin and end come from the declarations.
        EXPECT_EQ(distance(begin(list), end(list)), 3);
        EXPECT_EQ(size(list), 3U);
    }
}

// Assignment writes the values into the nodes the target has, making only the missing ones and
// freeing only the surplus.
TEST(Assignment, KeepsTheTargetsNodesInOrder) {
    const DLL three { 7, 8, 9 };
    // Against three new values, the targets have the same length, too few nodes and too many.
    for (const Values& before : { Values { 1, 2, 3 }, Values { 1 }, Values { 1, 2, 3, 4, 5 } }) {
        SCOPED_TRACE(testing::PrintToString(before));
        for (int form = 0; form < 4; ++form) {
            DLL target(before.begin(), before.end());
            // Node addresses are taken before the assignment because values alone cannot tell a
            // reused node from a new one.
            const std::vector<const Node*> nodes = nodesInOrder(target);
            if (form == 0)
                target = three;
            else if (form == 1)
                target.assign(three.begin(), three.end());
            else if (form == 2)
                target = { 7, 8, 9 };
            else
                target.assign(3, 7);
            EXPECT_EQ(brokenInvariant(target), "");
            EXPECT_EQ(valuesOf(target), form == 3 ? Values(3, 7) : (Values { 7, 8, 9 }));
            const std::vector<const Node*> after = nodesInOrder(target);
            // At most three old nodes can survive, and no more than the target had: 3, 1 and 3 for
            // the three targets. Only this leading part is compared, since the rest was either
            // just made or already freed.
            const auto kept = static_cast<long>(std::min<std::size_t>(3, nodes.size()));
            EXPECT_EQ(std::vector<const Node*>(after.begin(), after.begin() + kept),
                      std::vector<const Node*>(nodes.begin(), nodes.begin() + kept))
                << "form " << form;
        }
    }
}

// A forward-only source, std::forward_list's, that notes how many steps were taken before the
// first value was read.
class Stepping {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = int;
    using difference_type = std::ptrdiff_t;
    using pointer = const int*;
    using reference = const int&;

    // Kept outside the iterator and reached by pointer, because algorithms copy iterators freely
    // and all copies must add to the same counts.
    struct Tally {
        int steps { 0 };
        int reads { 0 };
        // Stays -1 until something is read, which tells "never read" apart from "read before any
        // step".
        int stepsBeforeFirstRead { -1 };
    };

    // Forward iterators must be default constructible. Such an object has no tally, so it must not
    // be read or advanced.
    Stepping() = default;
    Stepping(std::forward_list<int>::const_iterator position, Tally* tally)
        : at { position }
        , counts { tally } {}
    reference operator*() const {
        // The count is tested before it goes up, so only the first read through any copy records
        // the steps taken so far.
        if (counts->reads++ == 0)
            counts->stepsBeforeFirstRead = counts->steps;
        return *at;
    }
    Stepping& operator++() {
        ++counts->steps;
        ++at;
        return *this;
    }
    Stepping operator++(int) {
        Stepping old = *this;
        // Going through the prefix form counts the step exactly once.
        ++*this;
        return old;
    }
    // Only the position decides. The tally plays no part in whether two iterators are equal.
    friend bool operator==(const Stepping& a, const Stepping& b) { return a.at == b.at; }
    friend bool operator!=(const Stepping& a, const Stepping& b) { return !(a == b); }

private:
    std::forward_list<int>::const_iterator at;
    Tally* counts { nullptr };
};

// A source that can be read twice is counted to its end before its first value is read, and
// assign writes its values into the target's own nodes; each value is read once.
TEST(ForwardOnlySource, IsCountedBeforeItIsReadAndAssignKeepsTheTargetsNodes) {
    const std::forward_list<int> source { 7, 8, 9 };
    for (int form = 0; form < 3; ++form) {
        for (const Values& before : { Values {}, Values { 1 }, Values { 1, 2, 3, 4 } }) {
            SCOPED_TRACE(testing::Message()
                         << "form " << form << " onto " << testing::PrintToString(before));
            // New for each run, so that the counts below belong to a single operation.
            Stepping::Tally tally;
            const Stepping from { source.begin(), &tally };
            const Stepping to { source.end(), &tally };
            DLL list(before.begin(), before.end());
            const std::vector<const Node*> nodes = nodesInOrder(list);
            Values expected { 7, 8, 9 };
            if (form == 0) {
                list = DLL(from, to);
            } else if (form == 1) {
                list.insert(list.cend(), from, to);
                // Inserting at the end keeps the old values in front: {1} becomes 1 7 8 9.
                expected.insert(expected.begin(), before.begin(), before.end());
            } else {
                list.assign(from, to);
                const std::vector<const Node*> after = nodesInOrder(list);
                const auto kept = static_cast<long>(std::min<std::size_t>(3, nodes.size()));
                EXPECT_TRUE(std::equal(nodes.begin(), nodes.begin() + kept, after.begin()))
                    << "the target's nodes come first";
            }
            EXPECT_EQ(brokenInvariant(list), "");
            EXPECT_EQ(valuesOf(list), expected);
            // Walking from the first of three values to the end takes three steps. Code that read
            // as it went would record 0 here.
            EXPECT_EQ(tally.stepsBeforeFirstRead, 3) << "counted to its end first";
            EXPECT_EQ(tally.reads, 3);
        }
    }
    // Counted first, it is refused before any value is read when it would not fit.
    DLL full { 1, 2 };
    // Only the recorded length changes while the list keeps its two nodes, so the limit can be
    // reached without making some two billion of them. There is now room for one value and the
    // source has three. The true length is put back before the values are read.
    dll::ListAccess::setLength(full, INT_MAX - 1);
    Stepping::Tally tally;
    EXPECT_THROW(full.insert(full.cbegin(), Stepping { source.begin(), &tally },
                             Stepping { source.end(), &tally }),
                 std::length_error);
    EXPECT_EQ(tally.reads, 0);
    dll::ListAccess::setLength(full, 2);
    EXPECT_EQ(valuesOf(full), (Values { 1, 2 }));
}

// Counted first, a request that would pass max_size() is refused before anything is made.
TEST(LengthLimit, RefusesACountPastMaxSizeWithNothingChanged) {
    const auto tooMany = DLL::max_size() + 1;
    // Without the cast, DLL(tooMany); would declare a variable called tooMany instead of
    // constructing a list from the count.
    EXPECT_THROW(static_cast<void>(DLL(tooMany)), std::length_error);
    EXPECT_THROW(static_cast<void>(DLL(tooMany, 1)), std::length_error);
    DLL list { 1, 2 };
    // Compared again after all the refusals, to show that the same nodes are still linked in the
    // same order.
    const std::vector<const Node*> nodes = nodesInOrder(list);
    EXPECT_THROW(list.assign(tooMany, 1), std::length_error);
    EXPECT_THROW(list.resize(tooMany), std::length_error);
    EXPECT_THROW(list.insert(list.cend(), tooMany, 1), std::length_error);

    dll::ListAccess::setLength(list, INT_MAX - 1); // room for one more
    const Values two { 3, 4 };
    EXPECT_THROW(list.insert(list.cbegin(), 2, 3), std::length_error);
    EXPECT_THROW(list.insert(list.cbegin(), two.begin(), two.end()), std::length_error);
    EXPECT_THROW(list.insert(list.cbegin(), { 3, 4 }), std::length_error);
    EXPECT_THROW(list.resize(DLL::max_size() + 1, 3), std::length_error);
    std::istringstream text { "3 4" };
    // This source cannot be counted ahead. Its first value would bring the length to INT_MAX,
    // which is allowed, and the second is one too many, so the value already taken must leave no
    // trace in the list.
    EXPECT_THROW(
        list.insert(list.cbegin(), std::istream_iterator<int>(text), std::istream_iterator<int>()),
        std::length_error)
        << "a single-pass source is refused at its first value past max_size()";
    EXPECT_EQ(list.getLength(), INT_MAX - 1);
    EXPECT_EQ(nodesInOrder(list), nodes) << "nothing was linked in";
    EXPECT_EQ(list.getFirst()->data, 1);
    EXPECT_EQ(list.getLast()->data, 2);

    // The limit itself is a permitted length: INT_MAX - 1 plus one is accepted.
    list.insert(list.cend(), 1, 3); // exactly one fits
    EXPECT_EQ(list.getLength(), INT_MAX);
    // Two original nodes and the one just inserted make the true length 3, which has to be
    // restored before the invariant is checked.
    dll::ListAccess::setLength(list, 3);
    EXPECT_EQ(brokenInvariant(list), "");
    EXPECT_EQ(valuesOf(list), (Values { 1, 2, 3 }));
}

// Built in a loop, torn down in a loop: a long copy needs no deep stack.
TEST(Copy, OfAMillionNodesIsWholeAndIndependent) {
    DLL source;
    for (int i = 0; i < 1000000; ++i)
        source.push_back(i);
    DLL copy = source;
    EXPECT_EQ(brokenInvariant(copy), "");
    EXPECT_TRUE(copy == source);
    // Equality would also hold if both lists shared one chain of nodes. Different first nodes rule
    // that out.
    EXPECT_NE(copy.getFirst(), source.getFirst()); // cppcheck-suppress knownConditionTrueFalse
    // Drops the million nodes in one assignment. The next line then has to grow a target of three
    // nodes back to full length, a different path from the copy constructor used above.
    copy = DLL(3, 1);
    copy = source;
    EXPECT_TRUE(copy == source);
}

} // namespace
