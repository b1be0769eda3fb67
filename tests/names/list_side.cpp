// One file of a program that uses the list.
#include "DoubleEndedLinkedList.hpp"

#include <vector>

std::vector<int> listValues() {
    DLL list;
    for (int value : { 1, 2, 3 })
        list.insert(value);
    return { list.begin(), list.end() };
}
