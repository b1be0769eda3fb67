// Lists for the pretty-printer's test to look at in gdb: empty, one value, several, and two
// broken on purpose.
#include "DoubleEndedLinkedList.hpp"

namespace dll {
struct ListAccess {
    static void setLength(DLL& list, int length) { list.length = length; }
};
} // namespace dll

// Where the debugger stops, with every list alive in main's frame.
[[gnu::noinline]] void inspect(const DLL& list) {
    static_cast<void>(list.size());
}

int main() {
    const DLL empty;
    const DLL one { 7 };
    const DLL several { 0, 10, -20, 30 };
    DLL cycle { 1, 2, 3 };   // its back node will lead to its front again
    DLL shortChain { 4, 5 }; // its length will claim five nodes
    const Node& front = *several.getFirst();

    auto* back =
        const_cast<Node*>(cycle.getLast()); // NOLINT(cppcoreguidelines-pro-type-const-cast)
    back->nextNode =
        const_cast<Node*>(cycle.getFirst()); // NOLINT(cppcoreguidelines-pro-type-const-cast)
    dll::ListAccess::setLength(shortChain, 5);
    inspect(front.data == 0 ? several : empty);

    back->nextNode = nullptr; // mended, so that both tear down
    dll::ListAccess::setLength(shortChain, 2);
    return 0;
}
