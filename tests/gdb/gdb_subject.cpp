// Lists for the pretty-printer's test to look at in gdb: empty, one value, several, and two
// broken on purpose.
#include "../list_checks.hpp"
#include "DoubleEndedLinkedList.hpp"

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
    DLL cycle { 1, 2, 3 };   // its back node will lead to its front again
    DLL shortChain { 4, 5 }; // its length will claim five nodes
    DLL wild { 8 };          // its node will lead to an address that cannot be read
    const Node& front = *several.getFirst();

    auto* back = const_cast<Node*>(cycle.getLast());
    back->nextNode = const_cast<Node*>(cycle.getFirst());
    dll::ListAccess::setLength(shortChain, 5);
    auto* only = const_cast<Node*>(wild.getFirst());
    only->nextNode = reinterpret_cast<Node*>(16);
    dll::ListAccess::setLength(wild, 2);
    inspect(front.data == 0 ? several : empty);

    back->nextNode = nullptr; // mended, so that all tear down
    dll::ListAccess::setLength(shortChain, 2);
    only->nextNode = nullptr;
    dll::ListAccess::setLength(wild, 1);
    return 0;
}
// NOLINTEND(performance-no-int-to-ptr,bugprone-exception-escape)
// NOLINTEND(cppcoreguidelines-pro-type-const-cast,cppcoreguidelines-pro-type-reinterpret-cast)
