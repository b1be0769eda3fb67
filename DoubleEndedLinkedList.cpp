#include "DoubleEndedLinkedList.hpp"

#include <iostream>

// A failed insert ends the run through the uncaught exception, as the run catches nothing.
int main() { // NOLINT(bugprone-exception-escape)
    DLL list;
    for (int value : { 0, 10, 20, 30, 40, 50, 60 })
        list.insert(value);
    list.display();
    list.deletePosition(4);
    list.display();
    list.deletePosition(0);
    list.display();
    list.deletePosition(4);
    list.display();
    list.deleteValue(70);
    list.display();

    // Every line was flushed, so a failed write has set the stream's state by now.
    if (!std::cout) {
        std::cerr << "DoubleEndedLinkedList: cannot write to standard output\n";
        return 1;
    }
    return 0;
}
