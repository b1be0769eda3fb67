// A caller's broken precondition ends the program with one line naming the operation and the
// fault: in a build with assertions, and in any build under DLL_HARDENED.
#include "DoubleEndedLinkedList.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

namespace {

#if defined(DLL_EXPECT_CHECKS)
// Compiled only where the build defines DLL_EXPECT_CHECKS. Without it, a build that lost its
// checks would still pass, since the suite below would shrink to one skipped test.
TEST(PreconditionChecks, AreCompiledInWhereTheBuildExpectsThem) {
    EXPECT_TRUE(dll::detail::checked) << "built with NDEBUG and without DLL_HARDENED";
}
#endif

#if defined(DLL_HARDENED) || !defined(NDEBUG)

// Lists for the cases to break the rules on: one empty, one of 0, 1, 2, 3, one of 9.
struct Lists {
    // Its end is also its beginning, so taking its front, popping it or stepping its end back
    // breaks a rule at once. Its end also serves as the foreign position in the splice cases.
    DLL empty;
    // Each value equals its position, so at(2) is the node holding 2. Four nodes leave room for a
    // range such as [1, 3) with a destination at its first node (1) or inside it (2), and for [1,
    // end) with its destination at the last node (3).
    DLL list { 0, 1, 2, 3 };
    DLL other { 9 };
    // index runs from 0 to 4, where 4 gives the end. A larger one would step past the end, and the
    // program would stop with the increment's message instead of the one the case expects.
    [[nodiscard]] DLL::const_iterator at(int index) const {
        return std::next(list.cbegin(), index);
    }
};

// One row of the table below: its name becomes the test's name, so it must be unique and hold only
// letters, digits or underscores.
struct BrokenCase {
    const char* name;
    // Run only inside the death test's statement, so building the table breaks no rule. It takes
    // the lists by reference because it changes them or takes positions in them.
    std::function<void(Lists&)> breakIt;
    // It must match the whole rest of the line, and a character special to regular expressions
    // would need escaping here.
    const char* message; // the text after "DoubleEndedLinkedList: ", as a regular expression
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in BrokenCase's namespace.
// Without it a failure would show the parameter as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture holds no state: the lists are made in the test's body, so each case starts from
// fresh ones.
class Precondition : public testing::TestWithParam<BrokenCase> {};

// One line on standard error, then abort (SIGABRT).
TEST_P(Precondition, BrokenEndsTheProgramWithItsMessage) {
    const BrokenCase& c = GetParam();
    Lists lists;
    // The statement runs in a child process, so this process keeps its lists whole and destroys
    // them normally. A breakIt that returns fails the test, and so does any other line on standard
    // error, since ^ and \n$ enclose all of it. For PopFrontOfEmpty the pattern is
    // "^DoubleEndedLinkedList: pop_front on an empty list\n$".
    EXPECT_EXIT(c.breakIt(lists), testing::KilledBySignal(SIGABRT),
                std::string("^DoubleEndedLinkedList: ") + c.message + "\n$");
}

// Reads through an iterator or a pointer and drops the value. With an iterator the check under
// test fires in *it. With front(), back() or operator->() the argument is already a plain pointer,
// which carries no check, so the program must end while the argument is evaluated, before this
// body runs.
template <class It> void use(It it) {
    static_cast<void>(*it);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Broken, Precondition, testing::Values(
    BrokenCase { "FrontOfEmpty", [](Lists& l) { use(&l.empty.front()); }, "front of an empty list" },
    BrokenCase { "ConstFrontOfEmpty", [](Lists& l) { use(&std::as_const(l.empty).front()); },
                 "front of an empty list" },
    BrokenCase { "BackOfEmpty", [](Lists& l) { use(&l.empty.back()); }, "back of an empty list" },
    BrokenCase { "ConstBackOfEmpty", [](Lists& l) { use(&std::as_const(l.empty).back()); },
                 "back of an empty list" },
    BrokenCase { "PopFrontOfEmpty", [](Lists& l) { l.empty.pop_front(); },
                 "pop_front on an empty list" },
    BrokenCase { "PopBackOfEmpty", [](Lists& l) { l.empty.pop_back(); },
                 "pop_back on an empty list" },
    BrokenCase { "EraseOfEnd", [](Lists& l) { l.list.erase(l.list.cend()); }, "erased an end" },
    BrokenCase { "EraseRangeCrossed", [](Lists& l) { l.list.erase(l.at(2), l.at(1)); },
                 "erase: the range's end is not after its beginning" },
    BrokenCase { "EraseRangeEndingAtFront", [](Lists& l) { l.list.erase(l.at(2), l.at(0)); },
                 "erase: the range's end is not after its beginning" },
    BrokenCase { "EraseRangeFromEnd", [](Lists& l) { l.list.erase(l.list.cend(), l.at(1)); },
                 "erase: the range's end is not after its beginning" },
    BrokenCase { "InsertAtAnotherListsEnd", [](Lists& l) { l.list.insert(l.other.cend(), 4); },
                 "insert: the end of another list" },
    BrokenCase { "InsertCountAtAnotherListsEnd", [](Lists& l) { l.list.insert(l.other.cend(), 2, 4); },
                 "insert: the end of another list" },
    BrokenCase { "InsertRangeAtAnotherListsEnd",
                 [](Lists& l) { l.list.insert(l.other.cend(), l.list.cbegin(), l.list.cend()); },
                 "insert: the end of another list" },
    BrokenCase { "InsertSinglePassRangeAtAnotherListsEnd",
                 [](Lists& l) {
                     // A stream's values can be read only once, so insert cannot count them first,
                     // yet the position must be refused with the same message as in the other
                     // overloads. The stream is a named local because its iterators keep a pointer
                     // to it, and the default-constructed iterator marks its end.
                     std::istringstream text { "4 5" };
                     l.list.insert(l.other.cend(), std::istream_iterator<int>(text), std::istream_iterator<int>());
                 },
                 "insert: the end of another list" },
    BrokenCase { "InsertBracedListAtAnotherListsEnd", [](Lists& l) { l.list.insert(l.other.cend(), { 4, 5 }); },
                 "insert: the end of another list" },
    BrokenCase { "InsertAtDefaultConstructed",
                 [](Lists& l) { l.list.insert(DLL::const_iterator {}, 4); },
                 "insert: the end of another list" },
    BrokenCase { "DereferenceEnd", [](Lists& l) { use(l.list.end()); }, "dereferenced an end" },
    // A reverse iterator reads the node before the one it holds, so its end is a beginning.
    BrokenCase { "DereferenceReverseEnd", [](Lists& l) { use(l.list.crend()); },
                 "decremented a beginning" },
    BrokenCase { "DereferenceReverseBeginOfEmpty", [](Lists& l) { use(l.empty.rbegin()); },
                 "decremented a beginning" },
    BrokenCase { "ArrowOfEnd", [](Lists& l) { use(l.list.end().operator->()); },
                 "dereferenced an end" },
    BrokenCase { "IncrementEnd", [](Lists& l) { ++l.list.end(); }, "incremented an end" },
    BrokenCase { "IncrementReverseEnd", [](Lists& l) { l.list.rend()++; }, "decremented a beginning" },
    BrokenCase { "DecrementBegin", [](Lists& l) { --l.list.begin(); }, "decremented a beginning" },
    BrokenCase { "DecrementReverseBegin", [](Lists& l) { l.list.crbegin()--; },
                 "incremented an end" },
    BrokenCase { "DecrementEndOfEmpty", [](Lists& l) { --l.empty.end(); },
                 "decremented a beginning" },
    BrokenCase { "DereferenceDefaultConstructed", [](Lists&) { use(DLL::iterator {}); },
                 "dereferenced a default-constructed iterator" },
    BrokenCase { "IncrementDefaultConstructed", [](Lists&) { ++DLL::const_iterator {}; },
                 "incremented a default-constructed iterator" },
    BrokenCase { "DecrementDefaultConstructed", [](Lists&) { --DLL::const_iterator {}; },
                 "decremented a default-constructed iterator" },
    BrokenCase { "DereferenceDefaultConstructedReverse",
                 [](Lists&) { use(DLL::const_reverse_iterator {}); },
                 "decremented a default-constructed iterator" },
    BrokenCase { "DecrementDefaultConstructedReverse", [](Lists&) { --DLL::reverse_iterator {}; },
                 "incremented a default-constructed iterator" },
    BrokenCase { "SpliceListIntoItself", [](Lists& l) { l.list.splice(l.list.cend(), l.list); },
                 "spliced a list into itself" },
    BrokenCase { "SpliceAnEnd", [](Lists& l) { l.list.splice(l.list.cend(), l.other, l.other.cend()); },
                 "spliced an end" },
    BrokenCase { "SpliceListAtAnotherListsEnd",
                 [](Lists& l) { l.list.splice(l.empty.cend(), l.other); },
                 "splice: the end of another list" },
    BrokenCase { "SpliceNodeAtAnotherListsEnd",
                 [](Lists& l) { l.list.splice(l.empty.cend(), l.other, l.other.cbegin()); },
                 "splice: the end of another list" },
    BrokenCase { "SpliceRangeAtAnotherListsEnd",
                 [](Lists& l) { l.list.splice(l.empty.cend(), l.other, l.other.cbegin(), l.other.cend()); },
                 "splice: the end of another list" },
    BrokenCase { "SpliceRangeAroundItsDestination",
                 [](Lists& l) { l.list.splice(l.at(2), l.list, l.at(1), l.at(3)); },
                 "splice: a range around its own destination" },
    BrokenCase { "SpliceRangeBeforeItsFirstNode",
                 [](Lists& l) { l.list.splice(l.at(1), l.list, l.at(1), l.at(3)); },
                 "splice: a range around its own destination" },
    BrokenCase { "SpliceRangeAroundItsLastNode",
                 [](Lists& l) { l.list.splice(l.at(3), l.list, l.at(1), l.list.cend()); },
                 "splice: a range around its own destination" },
    BrokenCase { "SpliceRangeCrossed",
                 [](Lists& l) { l.other.splice(l.other.cend(), l.list, l.at(3), l.at(1)); },
                 "splice: the range's end is not after its beginning" },
    BrokenCase { "SpliceRangeEndingAtFront",
                 [](Lists& l) { l.other.splice(l.other.cend(), l.list, l.at(1), l.at(0)); },
                 "splice: the range's end is not after its beginning" }),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on

#else
TEST(Precondition, IsNotCheckedInThisBuild) {
    // With no check there is no message or abort to expect, so the table is left out. This test
    // takes the suite's name, so that the report shows a skip and its reason instead of nothing.
    GTEST_SKIP() << "built with NDEBUG and without DLL_HARDENED";
}
#endif

} // namespace
