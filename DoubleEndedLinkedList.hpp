// A double-ended, doubly linked list of ints: O(1) append and removal at either end.
#ifndef DOUBLE_ENDED_LINKED_LIST_HPP
#define DOUBLE_ENDED_LINKED_LIST_HPP

#include <array>
#include <cassert>
#include <charconv>
#include <cstddef>
#include <iostream>
#include <iterator>
#include <ostream>
#include <type_traits>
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
//
// Iterators, reverse ones included: insert invalidates none, and a removal only those to the node
// it removes. A move hands the nodes over, and iterators to them then walk the list that took
// them; ends (end() and rend()) of either list must be taken again, since an end is tied to its
// list, as with std::list. A move assignment frees the target's old nodes and so invalidates
// their iterators.
class DLL {
    // Stands on a node and steps front to back, or back to front when Reverse. Past the end the
    // node is null, and the list gives the way back onto the chain. Values can be changed
    // through an iterator; only the list's operations add or remove nodes.
    template <bool IsConst, bool Reverse> class Iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = int;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<IsConst, const int*, int*>;
        using reference = std::conditional_t<IsConst, const int&, int&>;

        Iterator() = default;

        // An iterator converts to its const form, not the other way.
        template <bool WasConst, std::enable_if_t<IsConst && !WasConst, int> = 0>
        // cppcheck-suppress noExplicitConstructor
        Iterator(const Iterator<WasConst, Reverse>& other)
            : node { other.node }
            , list { other.list } {}

        // As std::reverse_iterator does, a reverse iterator made from a forward one stands on
        // the node before it, and base() gives back the forward iterator to the node after.
        template <bool WasConst, bool R = Reverse,
                  std::enable_if_t<R && (IsConst || !WasConst), int> = 0>
        explicit Iterator(const Iterator<WasConst, false>& forward)
            : node { forward.node != nullptr ? forward.node->prevNode : forward.list->last }
            , list { forward.list } {}

        template <bool R = Reverse, std::enable_if_t<R, int> = 0>
        [[nodiscard]] Iterator<IsConst, false> base() const {
            return { node != nullptr ? node->nextNode : list->first, list };
        }

        reference operator*() const {
            assert(node != nullptr && "dereferenced an end");
            return node->data;
        }
        pointer operator->() const { return &**this; }

        Iterator& operator++() {
            assert(node != nullptr && "incremented an end");
            node = Reverse ? node->prevNode : node->nextNode;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        Iterator& operator--() {
            if (node != nullptr)
                node = Reverse ? node->nextNode : node->prevNode;
            else
                node = Reverse ? list->first : list->last;
            assert(node != nullptr && "decremented a beginning");
            return *this;
        }
        Iterator operator--(int) {
            Iterator old = *this;
            --*this;
            return old;
        }

        // Iterators into one list are equal when they stand on the same node.
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.node == b.node; }
        friend bool operator!=(const Iterator& a, const Iterator& b) { return a.node != b.node; }

    private:
        friend class DLL;
        template <bool, bool> friend class Iterator;

        Iterator(Node* at, const DLL* owner)
            : node { at }
            , list { owner } {}

        Node* node { nullptr };
        const DLL* list { nullptr };
    };

public:
    using value_type = int;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = int&;
    using const_reference = const int&;
    using iterator = Iterator<false, false>;
    using const_iterator = Iterator<true, false>;
    using reverse_iterator = Iterator<false, true>;
    using const_reverse_iterator = Iterator<true, true>;

    // display hands its text to the stream in pieces of at most this many bytes.
    static constexpr std::size_t displayChunk = 4096;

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

    void display() const { display(std::cout); }

    // A failed write sets the stream's state, as any output does (and throws only if the
    // stream's exceptions() ask); the list is not changed.
    void display(std::ostream& out) const {
        // to_chars into a bounded buffer, written in chunks: the bytes of streaming each int,
        // several times faster, and memory that does not grow with the list.
        std::array<char, displayChunk> buffer; // NOLINT(cppcoreguidelines-pro-type-member-init)
        char* const limit = buffer.data() + buffer.size();
        char* next = buffer.data();
        for (const Node* node = first; node != nullptr; node = node->nextNode) {
            if (limit - next <= longestEntry) { // keeps room for this entry and the newline
                out.write(buffer.data(), next - buffer.data());
                next = buffer.data();
            }
            next = std::to_chars(next, limit, node->data).ptr;
            *next++ = '-';
            *next++ = '>';
        }
        *next++ = '\n';
        out.write(buffer.data(), next - buffer.data());
        out.flush();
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

    [[nodiscard]] size_type size() const { return static_cast<size_type>(length); }
    [[nodiscard]] bool empty() const { return length == 0; }

    [[nodiscard]] iterator begin() { return { first, this }; }
    [[nodiscard]] iterator end() { return { nullptr, this }; }
    [[nodiscard]] const_iterator begin() const { return { first, this }; }
    [[nodiscard]] const_iterator end() const { return { nullptr, this }; }
    [[nodiscard]] const_iterator cbegin() const { return begin(); }
    [[nodiscard]] const_iterator cend() const { return end(); }

    // Reverse iterators stand on their node too, so each step back is one link, as forwards.
    [[nodiscard]] reverse_iterator rbegin() { return { last, this }; }
    [[nodiscard]] reverse_iterator rend() { return { nullptr, this }; }
    [[nodiscard]] const_reverse_iterator rbegin() const { return { last, this }; }
    [[nodiscard]] const_reverse_iterator rend() const { return { nullptr, this }; }
    [[nodiscard]] const_reverse_iterator crbegin() const { return rbegin(); }
    [[nodiscard]] const_reverse_iterator crend() const { return rend(); }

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
