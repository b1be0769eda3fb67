// Checks shared by the tests and the fuzzer: the list's invariants, and captures of output that
// see its flushes.
#ifndef LIST_CHECKS_HPP
#define LIST_CHECKS_HPP

#include "DoubleEndedLinkedList.hpp"

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace dll {
// The list's friend in the tests: stands a list at a length it could not reach in a test's
// memory. Set the length back before the list goes.
struct ListAccess {
    static void setLength(DLL& list, int length) { list.length = length; }
    // Each returns the node that was first, or last.
    static Node* setFirst(DLL& list, const Node* first) {
        return std::exchange(list.first, const_cast<Node*>(first)); // NOLINT: breaks it on purpose
    }
    static Node* setLast(DLL& list, const Node* last) {
        return std::exchange(list.last, const_cast<Node*>(last)); // NOLINT: breaks it on purpose
    }
};
} // namespace dll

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

// The nodes from front to back; call only on a list whose invariants hold.
inline std::vector<const Node*> nodesInOrder(const DLL& list) {
    std::vector<const Node*> nodes;
    for (const Node* node = list.getFirst(); node != nullptr; node = node->nextNode)
        nodes.push_back(node);
    return nodes;
}

// Keeps what is written to it, and notes each line that a flush did not follow right after its
// newline: one with more text behind it before the flush, or one still waiting for a flush.
class FlushRecorder : public std::streambuf {
public:
    // What was written since the last call.
    std::string take() {
        noteUnflushed();
        flushed = 0;
        return std::exchange(text, {});
    }

    // "" when every line written since the last call was flushed right after its newline.
    std::string flushFault() {
        noteUnflushed();
        return std::exchange(faults, {});
    }

protected:
    int sync() override {
        flushed = text.size();
        return 0;
    }

    std::streamsize xsputn(const char* chars, std::streamsize count) override {
        append(chars, static_cast<std::size_t>(count));
        return count;
    }

    int_type overflow(int_type ch) override {
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            const char c = traits_type::to_char_type(ch);
            append(&c, 1);
        }
        return traits_type::not_eof(ch);
    }

private:
    void append(const char* chars, std::size_t count) {
        // Only the new text and the last old character can put text behind a pending newline.
        const std::size_t from = std::max(flushed, text.empty() ? 0 : text.size() - 1);
        text.append(chars, count);
        const std::size_t newline = text.find('\n', from);
        if (newline != std::string::npos && newline + 1 < text.size())
            fault("had more text behind its newline before a flush");
    }

    void noteUnflushed() {
        if (flushed < text.size())
            fault("was not flushed");
    }

    void fault(const char* what) {
        std::string shown;
        for (char c : text.substr(flushed, 40))
            shown += c == '\n' ? std::string("\\n") : std::string(1, c);
        faults += "\"" + shown + (text.size() - flushed > 40 ? "...\" " : "\" ") + what + "; ";
        flushed = text.size(); // reported once
    }

    std::string text;
    std::size_t flushed { 0 }; // how much of text a sync has passed on
    std::string faults;
};

// Sends std::cout into a FlushRecorder for as long as it lives.
class CoutCapture {
public:
    CoutCapture()
        : saved { std::cout.rdbuf(&sink) } {}
    CoutCapture(const CoutCapture&) = delete;
    CoutCapture& operator=(const CoutCapture&) = delete;
    CoutCapture(CoutCapture&&) = delete;
    CoutCapture& operator=(CoutCapture&&) = delete;
    ~CoutCapture() { std::cout.rdbuf(saved); }

    std::string take() { return sink.take(); }
    std::string flushFault() { return sink.flushFault(); }

private:
    FlushRecorder sink;
    std::streambuf* saved;
};

#endif
