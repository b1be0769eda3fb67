// The members of DLL that make or rewrite many nodes at once: the counted and range inserts,
// which the constructors are built on, and assignment. Each builds a chain of its own before the
// list takes it, so a failure leaves the list as it was. Included by DoubleEndedLinkedList.hpp,
// which is the header to include.
#ifndef DOUBLE_ENDED_LINKED_LIST_BULK_HPP
#define DOUBLE_ENDED_LINKED_LIST_BULK_HPP

#include "DoubleEndedLinkedList.hpp"

#include <algorithm>
#include <utility>

namespace dll {

// New nodes that no list holds yet, in order, waiting to be linked in. Whatever it still holds
// when it goes is released.
class DLL::Chain {
public:
    Chain() = default;
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;
    Chain(Chain&&) = delete;
    Chain& operator=(Chain&&) = delete;
    ~Chain() { release(head); }

    // A node just made, whose links are not yet set.
    void append(Node* node) noexcept {
        DLL_WRITE(node->prevNode) = tail;
        DLL_WRITE(node->nextNode) = nullptr;
        DLL_WRITE(tail != nullptr ? tail->nextNode : head) = node;
        tail = node;
        ++count;
    }
    [[nodiscard]] int size() const noexcept { return count; }

private:
    friend class DLL;

    Node* head { nullptr };
    Node* tail { nullptr };
    int count { 0 };
};

// Links the whole chain before pos, which leaves it empty.
inline DLL::iterator DLL::adopt(const_iterator pos, Chain& chain) noexcept {
    Node* const head = std::exchange(chain.head, nullptr);
    if (head == nullptr)
        return { pos.node, this };
    link(pos.node, head, std::exchange(chain.tail, nullptr), std::exchange(chain.count, 0));
    return { head, this };
}

template <class Next>
DLL::iterator DLL::insertCounted(const_iterator pos, size_type count, Next next) {
    expectOwnPosition(pos, "insert: the end of another list");
    makeRoom(count);
    Chain chain;
    for (size_type i = 0; i < count; ++i)
        chain.append(DLL_MADE(new Node { next() }));
    return adopt(pos, chain);
}

template <class It, class End> DLL::iterator DLL::insertRead(const_iterator pos, It from, End to) {
    expectOwnPosition(pos, "insert: the end of another list");
    Chain chain;
    for (; from != to; ++from) {
        makeRoom(static_cast<size_type>(chain.size()) + 1);
        chain.append(DLL_MADE(new Node { static_cast<int>(*from) }));
    }
    return adopt(pos, chain);
}

// The missing nodes are made before any value is written, so a failure changes nothing; then
// every value is written in one pass, and the surplus nodes are freed.
template <class Next> void DLL::assignCounted(size_type count, Next next) {
    Chain added;
    if (count > size()) {
        makeRoom(count - size());
        for (size_type i = size(); i < count; ++i)
            added.append(DLL_MADE(new Node { 0 }));
    }
    Node* node = first;
    for (size_type reused = std::min(count, size()); reused > 0; --reused, node = node->nextNode)
        DLL_WRITE(node->data) = next();
    for (Node* fresh = added.head; fresh != nullptr; fresh = fresh->nextNode)
        DLL_WRITE(fresh->data) = next();
    if (node != nullptr)
        destroy(node, last, length - static_cast<int>(count));
    adopt(cend(), added);
}

// Read into a list of its own first, which then takes the old nodes away.
template <class It, class End> void DLL::assignRead(It from, End to) {
    DLL read;
    read.insertRead(read.cend(), std::move(from), std::move(to)); // may be move-only
    swap(read);
}

} // namespace dll

#endif
