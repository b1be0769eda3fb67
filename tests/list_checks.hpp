// Checks shared by the tests and the fuzzer: the list's invariants and a capture of std::cout.
#ifndef LIST_CHECKS_HPP
#define LIST_CHECKS_HPP

#include "DoubleEndedLinkedList.hpp"

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

// Describes the first broken invariant of the list, or returns "" when all hold.
// Every walk is bounded by the length, so a cycle or a stale link is reported, not followed.
inline std::string brokenInvariant(const DLL& list) {
    const int length = list.getLength();
    const Node* first = list.getFirst();
    const Node* last = list.getLast();
    if (length < 0)
        return "length is negative";
    if ((first == nullptr) != (length == 0) || (last == nullptr) != (length == 0))
        return "an end is null while length is " + std::to_string(length);
    if (length == 0)
        return "";
    if ((first == last) != (length == 1))
        return "first and last disagree with length " + std::to_string(length);
    if (first->prevNode != nullptr)
        return "first has a prevNode";
    if (last->nextNode != nullptr)
        return "last has a nextNode";

    // Each forward step is checked against its back link, so walking backwards from last
    // retraces the same chain and needs no walk of its own.
    const Node* node = first;
    for (int count = 1; count < length; ++count) {
        const Node* next = node->nextNode;
        if (next == nullptr)
            return "chain ends after " + std::to_string(count) + " of " + std::to_string(length) +
                   " nodes";
        if (next->prevNode != node)
            return "back link of node " + std::to_string(count) + " is not its predecessor";
        node = next;
    }
    if (node != last)
        return "chain of " + std::to_string(length) + " nodes does not end at last";
    return "";
}

// The values from front to back; call only on a list whose invariants hold.
inline std::vector<int> valuesOf(const DLL& list) {
    std::vector<int> values;
    for (const Node* node = list.getFirst(); node != nullptr; node = node->nextNode)
        values.push_back(node->data);
    return values;
}

// Sends std::cout into a string for as long as it lives.
class CoutCapture {
public:
    CoutCapture()
        : saved { std::cout.rdbuf(sink.rdbuf()) } {}
    CoutCapture(const CoutCapture&) = delete;
    CoutCapture& operator=(const CoutCapture&) = delete;
    CoutCapture(CoutCapture&&) = delete;
    CoutCapture& operator=(CoutCapture&&) = delete;
    ~CoutCapture() { std::cout.rdbuf(saved); }

    // What was written since the last call.
    std::string take() {
        std::string text = sink.str();
        sink.str("");
        return text;
    }

private:
    std::ostringstream sink;
    std::streambuf* saved;
};

#endif
