// Lists for the pretty-printer's test to look at in gdb: empty, one value, several, a copy, some
// broken on purpose, and iterators of every kind.
#include "../list_checks.hpp"
#include "DoubleEndedLinkedList.hpp"

#include <iterator>

// Where the debugger stops, with every list alive in main's frame.
[[gnu::noinline]] void inspect(const DLL& list) {
    static_cast<void>(list.size());
}

// The lists are broken through const_cast and a made-up address, as a fault in a program would
// break them.
// NOLINTBEGIN(cppcoreguidelines-pro-type-const-cast,cppcoreguidelines-pro-type-reinterpret-cast)
// NOLINTBEGIN(performance-no-int-to-ptr,bugprone-exception-escape)
int main() {
    const DLL empty;
    const DLL one { 7 };
    const DLL several { 0, 10, -20, 30 };
    const DLL copied = several; // its own nodes, with the same values
    DLL cycle { 1, 2, 3 };      // its back node will lead to its front again
    DLL shortChain { 4, 5 };    // its length will claim five nodes
    DLL wild { 8 };             // its node will lead to an address that cannot be read
    DLL badBack { 1, 2, 3 };    // its middle node's back link will skip its front
    DLL wrongLast { 6, 7 };     // its last will name its front node
    DLL negative;               // its length will be -1
    DLL firstWithoutLength;     // its first will be set, with length 0 and no last
    DLL lastWithoutLength;      // its last will be set, with length 0 and no first
    const Node& front = *several.getFirst();

    [[maybe_unused]] const DLL::iterator onValue = std::next(cycle.begin());
    [[maybe_unused]] const DLL::iterator atEnd = cycle.end();
    [[maybe_unused]] const DLL::iterator detached;
    [[maybe_unused]] const DLL::const_iterator constOnValue = several.begin();
    [[maybe_unused]] const DLL::const_iterator constAtEnd = several.end();
    [[maybe_unused]] const DLL::const_iterator constDetached;
    [[maybe_unused]] const DLL::reverse_iterator reverseOnValue = cycle.rbegin();
    [[maybe_unused]] const DLL::reverse_iterator reverseAtEnd = cycle.rend();
    [[maybe_unused]] const DLL::reverse_iterator reverseDetached;
    [[maybe_unused]] const DLL::const_reverse_iterator constReverseOnValue = several.crbegin();
    [[maybe_unused]] const DLL::const_reverse_iterator constReverseAtEnd = several.crend();
    [[maybe_unused]] const DLL::const_reverse_iterator constReverseDetached;
    [[maybe_unused]] DLL::iterator unreadable; // will stand on wild's unreadable node
    [[maybe_unused]] const DLL::reverse_iterator reverseInMiddle = std::next(cycle.rbegin());

    auto* back = const_cast<Node*>(cycle.getLast());
    back->nextNode = const_cast<Node*>(cycle.getFirst());
    dll::ListAccess::setLength(shortChain, 5);
    auto* only = const_cast<Node*>(wild.getFirst());
    only->nextNode = reinterpret_cast<Node*>(16);
    dll::ListAccess::setLength(wild, 2);
    auto* middle = const_cast<Node*>(badBack.getFirst()->nextNode);
    middle->prevNode = middle;
    Node* const wrongLastBack = dll::ListAccess::setLast(wrongLast, wrongLast.getFirst());
    dll::ListAccess::setLength(negative, -1);
    dll::ListAccess::setFirst(firstWithoutLength, one.getFirst());
    dll::ListAccess::setLast(lastWithoutLength, one.getFirst());
    unreadable = std::next(wild.begin());
    inspect(front.data == 0 ? several : empty);

    back->nextNode = nullptr; // mended, so that all tear down
    dll::ListAccess::setLength(shortChain, 2);
    only->nextNode = nullptr;
    dll::ListAccess::setLength(wild, 1);
    middle->prevNode = const_cast<Node*>(badBack.getFirst());
    dll::ListAccess::setLast(wrongLast, wrongLastBack);
    dll::ListAccess::setLength(negative, 0);
    dll::ListAccess::setFirst(firstWithoutLength, nullptr);
    dll::ListAccess::setLast(lastWithoutLength, nullptr);
    return 0;
}
// NOLINTEND(performance-no-int-to-ptr,bugprone-exception-escape)
// NOLINTEND(cppcoreguidelines-pro-type-const-cast,cppcoreguidelines-pro-type-reinterpret-cast)
