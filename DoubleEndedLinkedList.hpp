// A double-ended, doubly linked list of ints: O(1) append and removal at either end.
#ifndef DOUBLE_ENDED_LINKED_LIST_HPP
#define DOUBLE_ENDED_LINKED_LIST_HPP

#include <array>
#include <cassert>
#include <charconv>
#include <iostream>
#include <utility>

class Node {
public:
    int data;
    Node* nextNode { nullptr };
    Node* prevNode { nullptr };

    explicit Node(int value)
        : data { value } {}
};

// Owns its nodes: copying is deleted, since two lists holding one chain would free it twice.
class DLL {
public:
    DLL() = default;
    DLL(const DLL&) = delete;
    DLL& operator=(const DLL&) = delete;

    // A moved-from list is empty and usable.
    DLL(DLL&& other) noexcept { swap(other); }

    DLL& operator=(DLL&& other) noexcept {
        DLL taken { std::move(other) }; // frees our old nodes when it goes
        swap(taken);
        return *this;
    }

    // A loop, not recursion, so that a list of any length tears down in constant stack.
    ~DLL() {
        while (first != nullptr) {
            Node* next = first->nextNode;
            delete first;
            first = next;
        }
    }

    void insert(int value) {
        auto* node = new Node { value }; // may throw; the list is not touched yet
        if (first == nullptr) {
            first = node;
        } else {
            last->nextNode = node;
            node->prevNode = last;
        }
        last = node;
        ++length;
    }

    void display() const {
        // to_chars into a bounded buffer, written in chunks: the bytes of streaming each int,
        // several times faster, and memory that does not grow with the list.
        std::array<char, 4096> buffer; // NOLINT(cppcoreguidelines-pro-type-member-init)
        char* const end = buffer.data() + buffer.size();
        char* out = buffer.data();
        for (const Node* node = first; node != nullptr; node = node->nextNode) {
            if (end - out <= longestEntry) { // keeps room for this entry and the newline
                std::cout.write(buffer.data(), out - buffer.data());
                out = buffer.data();
            }
            out = std::to_chars(out, end, node->data).ptr;
            *out++ = '-';
            *out++ = '>';
        }
        *out++ = '\n';
        std::cout.write(buffer.data(), out - buffer.data());
        std::cout.flush();
    }

    // Negative indexes are rejected like those past the end.
    void deletePosition(int index) {
        if (index < 0 || index >= length) {
            std::cout << "Invalid Index\n" << std::flush;
            return;
        }
        Node* node = last;
        if (index != length - 1) {
            node = first;
            for (int i = 0; i < index; ++i)
                node = node->nextNode;
        }
        erase(node);
    }

    void deleteValue(int value) {
        Node* node = first;
        while (node != nullptr && node->data != value)
            node = node->nextNode;
        if (node != nullptr)
            erase(node);
    }

    [[nodiscard]] int getLength() const { return length; }
    [[nodiscard]] const Node* getFirst() const { return first; }
    [[nodiscard]] const Node* getLast() const { return last; }

private:
    static constexpr int longestEntry = 13; // "-2147483648->"

    void swap(DLL& other) noexcept {
        std::swap(length, other.length);
        std::swap(first, other.first);
        std::swap(last, other.last);
    }

    void erase(Node* node) {
        assert(node != nullptr && length > 0);
        if (node->prevNode != nullptr)
            node->prevNode->nextNode = node->nextNode;
        else
            first = node->nextNode;
        if (node->nextNode != nullptr)
            node->nextNode->prevNode = node->prevNode;
        else
            last = node->prevNode;
        node->nextNode = nullptr;
        node->prevNode = nullptr;
        delete node;
        --length;
        assert((first == nullptr) == (length == 0) && (last == nullptr) == (length == 0));
    }

    int length { 0 };
    Node* first { nullptr };
    Node* last { nullptr };
};

#endif
