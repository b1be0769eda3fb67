// The list operations of DLL that relink nodes: reverse, sort, merge, splice, remove and unique.
// Included by DoubleEndedLinkedList.hpp, which is the header to include.
#ifndef DOUBLE_ENDED_LINKED_LIST_OPERATIONS_HPP
#define DOUBLE_ENDED_LINKED_LIST_OPERATIONS_HPP

#include "DoubleEndedLinkedList.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace dll {

inline void DLL::reverse() noexcept {
    DLL_FRAME();
    for (DLL_VAR(Node*, node) = DLL_REACH(first); node != nullptr; node = DLL_REACH(node->prevNode))
        DLL_SWAP(node->nextNode, node->prevNode);
    DLL_SWAP(first, last);
}

// The values and their nodes' places go into an array, are sorted there, and the nodes are
// relinked in the array's order once: sorting reads no node, so a list scattered over the heap
// sorts at the speed of an array. The orders whose meaning is known sort by radix, without a
// comparison; any other by comp. Until the relinking the list is untouched, so a throwing comp
// leaves it as it was. Working memory is asked of the nothrow new, so that a failure is a null to
// handle: without the radix sort's two arrays it sorts with one, and without that (or with a node
// beyond an entry's reach) in place.
template <class Compare> void DLL::sort(Compare comp) {
    DLL_FRAME();
    using detail::SortEntry;
    if (length < 2)
        return;
    const auto onlyGather = [](const SortEntry& /*entry*/) {};
    if (length <= detail::smallSort) { // insertion sort: stable, and no call for working memory
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
        std::array<SortEntry, detail::smallSort> entries;
        if (!gather(entries.data(), onlyGather)) {
            sortInPlace(comp);
            return;
        }
        detail::insertionSort(DLL_SORTED(entries.data()), size(), comp);
        relink(entries.data());
        return;
    }
    if constexpr (detail::knownOrder<Compare>() != 0) {
        if (radixSort<(detail::knownOrder<Compare>() < 0)>())
            return;
    }
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-c-arrays,modernize-avoid-c-arrays)
    const std::unique_ptr<SortEntry[]> entries { new (std::nothrow) SortEntry[size()] };
    if (entries == nullptr || !gather(entries.get(), onlyGather)) {
        sortInPlace(comp);
        return;
    }
    std::stable_sort(DLL_SORTED(entries.get()), entries.get() + length,
                     [&comp](const SortEntry& a, const SortEntry& b) {
                         return detail::comesBefore(comp, a.value, b.value);
                     });
    relink(entries.get());
}

// The digits are counted while the nodes are gathered, and the entries sorted by every digit
// below the highest that differs; that one gets no pass of its own: each node is linked straight
// into its digit's chain, and the chains are joined in order. Equal values keep their nodes'
// order. The working memory is one allocation: two arrays for a short list, the blocks of one
// for a long one; false if it cannot be had, or if a node lies beyond an entry's reach.
template <bool Descending> bool DLL::radixSort(DLL_CALLER_ONLY_PARAM) noexcept {
    DLL_FRAME();
    using detail::SortEntry;
    const size_type count = size();
    const bool inBlocks = count > detail::twoEndedScatter;
    const std::size_t slots = inBlocks ? detail::Blocks::slotsFor(count) : 2 * count;
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-c-arrays,modernize-avoid-c-arrays)
    const std::unique_ptr<SortEntry[]> arrays { new (std::nothrow) SortEntry[slots] };
    if (arrays == nullptr)
        return false;
    detail::makePresent(arrays.get(), slots * sizeof(SortEntry));
    detail::DigitCounts counts {};
    if (inBlocks) { // past the recording's bound: no sort of its entries to tell
        detail::Blocks blocks { arrays.get(), count };
        if (!gatherInto<Descending>(blocks, counts))
            return false;
        const std::size_t top = detail::sortBelowTop<Descending>(blocks, first->data, counts);
        // The blocks keep no lowest digit: where it is the only one that differs, the gather's
        // pass sorted the entries, and a digit they all share links them in that order.
        if (top > 0)
            linkByDigit<Descending>(blocks, std::max<std::size_t>(top - 1, 1));
        return true;
    }
    SortEntry* from = arrays.get();
    const bool reached = gather(from, [&counts](const SortEntry& entry) {
        detail::countDigits<Descending>(counts, entry);
    });
    if (!reached)
        return false;
    SortEntry* to = from + count;
    const std::size_t top = detail::sortBelowTop<Descending>(DLL_SORTED(from), to, count, counts);
    if (top > 0)
        linkByDigit<Descending>(detail::EntryRow<Descending> { from, count }, top - 1);
    return true;
}

// Links each node, in the entries' order, at the back of its digit's chain, then joins the chains
// in the digit's order.
template <bool Descending, class Entries>
void DLL::linkByDigit(const Entries& entries, std::size_t digit DLL_CALLER_PARAM) noexcept {
    DLL_FRAME();
    const std::uintptr_t origin = addressOf(first);
    std::array<Node*, detail::radixBuckets> fronts {};
    std::array<Node*, detail::radixBuckets> tails {};
    // origin by value: through a reference, clang reads it again after each write.
    entries.template forEach<relinkAhead>(
        digit, [origin](std::int32_t step) { fetch(nodeOf(origin, step)); },
        [origin, &fronts, &tails](std::int32_t step, std::uint32_t chain) {
            Node* const node = nodeOf(origin, step);
            Node*& tail = tails.at(chain);
            DLL_WRITE(tail == nullptr ? fronts.at(chain) : tail->nextNode) = node;
            DLL_WRITE(node->prevNode) = tail;
            tail = node;
        });
    Node** joinAt = &first; // where the next chain's front goes
    Node* before = nullptr;
    for (std::uint32_t chain = 0; chain < detail::radixBuckets; ++chain) {
        if (fronts.at(chain) == nullptr)
            continue;
        DLL_WRITE(*joinAt) = fronts.at(chain);
        DLL_WRITE(fronts.at(chain)->prevNode) = before;
        before = tails.at(chain);
        joinAt = &before->nextNode;
    }
    DLL_WRITE(*joinAt) = nullptr;
    DLL_WRITE(last) = before;
}

// The gather of a long list, as the pass on the lowest digit: each node's entry goes into that
// digit's blocks as it is made, its digits counted; false if a node lies beyond an entry's reach.
template <bool Descending>
bool DLL::gatherInto(detail::Blocks& blocks, detail::DigitCounts& counts) const noexcept {
    const std::uintptr_t origin = addressOf(first);
    detail::Blocks::Places places = blocks.beginPass();
    for (const Node* node = first; node != nullptr; node = node->nextNode) {
        const auto step = static_cast<std::intptr_t>(addressOf(node) - origin) / nodeAlign;
        if (step < INT32_MIN || step > INT32_MAX)
            return false;
        const std::uint32_t key = detail::radixKey<Descending>(node->data);
        detail::countDigits(counts, key);
        blocks.put(places, detail::digitOf(key, 0),
                   detail::Blocks::packed(key, static_cast<std::int32_t>(step)));
    }
    blocks.endPass(counts[0].data());
    return true;
}

// Each node's value and place, in the list's order, handed to `each` as it is made; false if a
// node lies farther from the first than an entry can say.
template <class Each>
bool DLL::gather(detail::SortEntry* entries, Each each DLL_CALLER_PARAM) const noexcept {
    DLL_FRAME();
    const std::uintptr_t origin = addressOf(first);
    // Each node's step is the cell it fills, which names it.
    for (DLL_VAR(const Node*, node) = first; node != nullptr; node = node->nextNode) {
        const auto step = static_cast<std::intptr_t>(addressOf(node) - origin) / nodeAlign;
        if (step < INT32_MIN || step > INT32_MAX)
            return false;
        DLL_CELL(*entries, origin) = { node->data, static_cast<std::int32_t>(step) };
        each(*entries++);
    }
    return true;
}

// Links the nodes in the entries' order, each once.
inline void DLL::relink(const detail::SortEntry* entries DLL_CALLER_PARAM) noexcept {
    DLL_FRAME();
    const std::uintptr_t origin = addressOf(first);
    const detail::SortEntry* const past = entries + length;
    DLL_VAR(Node*, prev) = nodeOf(origin, *entries);
    DLL_WRITE(prev->prevNode) = nullptr;
    DLL_WRITE(first) = prev;
    for (const detail::SortEntry* entry = entries + 1; entry != past; ++entry) {
        if (past - entry > relinkAhead)
            fetch(nodeOf(origin, entry[relinkAhead]));
        DLL_VAR(Node* const, node) = nodeOf(origin, *entry);
        DLL_WRITE(node->prevNode) = prev;
        DLL_WRITE(prev->nextNode) = node;
        prev = node;
    }
    DLL_WRITE(prev->nextNode) = nullptr;
    DLL_WRITE(last) = prev;
}

// On a scattered heap each node is a miss of its own, so the nodes are asked for relinkAhead
// entries early.
inline void DLL::fetch(const Node* node) noexcept {
#if defined(__GNUC__)
    __builtin_prefetch(node, 1);
#else
    static_cast<void>(node);
#endif
}

// Bottom-up merge sort that needs no memory: runs of width 1, 2, 4, ... are merged pairwise by
// moving nodes of the second run before nodes of the first. Every move keeps the list whole, so
// a throwing comp leaves a valid list holding every node.
template <class Compare> void DLL::sortInPlace(Compare& comp DLL_CALLER_PARAM) {
    DLL_FRAME();
    for (int width = 1; width < length; width *= 2) {
        DLL_VAR(Node*, left) = DLL_REACH(first);
        while (left != nullptr) {
            DLL_VAR(Node*, right) = left;
            for (int i = 0; i < width && right != nullptr; ++i)
                right = DLL_REACH(right->nextNode);
            DLL_VAR(Node*, stop) = right;
            for (int i = 0; i < width && stop != nullptr; ++i)
                stop = DLL_REACH(stop->nextNode);
            while (left != right && right != stop) {
                if (DLL_DECIDE(comp(right->data, left->data))) {
                    DLL_VAR(Node*, moved) = right;
                    right = DLL_REACH(right->nextNode);
                    transfer(left, *this, moved, moved, 1);
                } else {
                    left = DLL_REACH(left->nextNode);
                }
            }
            left = stop;
        }
    }
}

// Each run of other's nodes that goes before one of ours moves as one chain. Every comparison
// settles where one node goes, so there are at most N + M - 1.
template <class Compare> void DLL::merge(DLL& other, Compare comp) {
    DLL_FRAME();
    if (&other == this)
        return;
    makeRoom(other.size());
    DLL_VAR(Node*, ours) = DLL_REACH(first);
    while (other.first != nullptr) {
        if (ours == nullptr) {
            splice(end(), other);
            return;
        }
        if (DLL_DECIDE(!comp(other.first->data, ours->data))) {
            ours = DLL_REACH(ours->nextNode);
            continue;
        }
        DLL_VAR(Node*, tail) = other.first;
        DLL_VAR(int, count) = 1;
        while (tail->nextNode != nullptr && DLL_DECIDE(comp(tail->nextNode->data, ours->data))) {
            tail = DLL_REACH(tail->nextNode);
            ++count;
        }
        transfer(ours, other, other.first, tail, count);
        // The run ended at a node found not to go before ours.
        ours = DLL_REACH(ours->nextNode);
    }
}

inline void DLL::splice(const_iterator pos, DLL& other DLL_CALLER_PARAM) {
    DLL_FRAME();
    DLL_EXPECTS(&other != this, "spliced a list into itself");
    expectOwnPosition(pos, "splice: the end of another list");
    if (other.first == nullptr)
        return;
    makeRoom(other.size());
    // other is emptied whole, so its side needs none of unlink's tests for absent neighbours.
    DLL_VAR(Node* const, head) = DLL_EXCHANGE(other.first, nullptr);
    DLL_VAR(Node* const, tail) = DLL_EXCHANGE(other.last, nullptr);
    link(pos.node, head, tail, DLL_EXCHANGE(other.length, 0));
}

inline void DLL::splice(const_iterator pos, DLL& other, const_iterator it) {
    DLL_FRAME();
    DLL_VAR(Node*, node) = it.node;
    DLL_EXPECTS(node != nullptr, "spliced an end");
    expectOwnPosition(pos, "splice: the end of another list");
    if (pos.node == node || (&other == this && pos.node == node->nextNode))
        return; // already in place
    if (&other != this)
        makeRoom(1);
    transfer(pos.node, other, node, node, 1);
}

inline void DLL::splice(const_iterator pos, DLL& other, const_iterator from, const_iterator to) {
    DLL_FRAME();
    if (from == to)
        return;
    expectOwnPosition(pos, "splice: the end of another list");
    const Range range = other.rangeOf(from, to, &other == this ? pos.node : nullptr,
                                      "splice: the range's end is not after its beginning");
    if (&other != this)
        makeRoom(static_cast<size_type>(range.count));
    transfer(pos.node, other, range.head, range.tail, range.count);
}

// What remove_if and unique hold as they walk: the last node kept, the run of nodes found to go
// since, and the rest, from `at`, as they were. A kept node is only read: a run that goes is cut
// out by one link at each of its ends when the next node is kept, so a walk that keeps much
// writes little. However the walk ends, a predicate that throws included, the pending run is cut
// out, and the nodes that went are freed. They are freed only then, so that a value or a
// predicate that refers to a node of the list stays valid throughout; unless FreeAtOnce, for a
// predicate that refers to none, which frees each as it goes.
//
// The walk's state stays in registers only while every member is inlined into the walk: one
// left out of line takes the sweep's address, and each step then waits on a store to memory
// (measured: a walk that keeps every node at 2.5 times std::list's time, where g++ kept cutRun
// out of a large caller). Hence the attribute, which both compilers know.
template <bool FreeAtOnce> class DLL::Sweep {
public:
    explicit Sweep(DLL& of) noexcept
        : list { of }
        , at { of.first } {}
    Sweep(const Sweep&) = delete;
    Sweep& operator=(const Sweep&) = delete;
    Sweep(Sweep&&) = delete;
    Sweep& operator=(Sweep&&) = delete;
    [[gnu::always_inline]] ~Sweep() {
        DLL_FRAME();
        if (run > 0)
            cutRun();
        if constexpr (!FreeAtOnce) {
            if (goneTail != nullptr) {
                DLL_WRITE(goneTail->nextNode) = nullptr;
                release(goneHead);
            }
        }
        assert((list.first == nullptr) == (list.length == 0));
    }

    [[nodiscard]] Node* current() const noexcept { return at; }
    [[gnu::always_inline]] void keep(DLL_CALLER_ONLY) noexcept {
        DLL_FRAME();
        if (run > 0)
            cutRun();
        kept = at;
        at = DLL_REACH(at->nextNode);
    }
    [[gnu::always_inline]] void drop(DLL_CALLER_ONLY) noexcept {
        DLL_FRAME();
        Node* const node = at;
        at = DLL_REACH(at->nextNode);
        ++run;
        if constexpr (FreeAtOnce) {
            DLL_WRITE(node->nextNode) = nullptr;
            release(node);
        } else {
            runTail = node;
        }
    }
    [[nodiscard]] size_type dropped() const noexcept {
        return static_cast<size_type>(gone) + static_cast<size_type>(run);
    }

private:
    // Links the last node kept to `at`, past the run, which joins those that went. No member's
    // address is taken, so that the walk's state can stay in registers.
    [[gnu::always_inline]] void cutRun(DLL_CALLER_ONLY) noexcept {
        DLL_FRAME();
        if constexpr (!FreeAtOnce) {
            Node* const head = kept != nullptr ? kept->nextNode : list.first;
            if (goneTail != nullptr)
                DLL_WRITE(goneTail->nextNode) = head;
            else
                goneHead = head;
            goneTail = runTail;
        }
        DLL_WRITE(kept != nullptr ? kept->nextNode : list.first) = at;
        DLL_WRITE(at != nullptr ? at->prevNode : list.last) = kept;
        DLL_WRITE(list.length) -= run;
        gone += run;
        run = 0;
    }

    DLL& list;
    Node* at;
    Node* kept { nullptr };
    Node* runTail { nullptr };
    int run { 0 };
    Node* goneHead { nullptr };
    Node* goneTail { nullptr };
    int gone { 0 };
};

template <class Pred> DLL::size_type DLL::remove_if(Pred pred DLL_CALLER_PARAM) {
    DLL_FRAME();
    Sweep<refersToNoNode<Pred>> sweep { *this };
    while (DLL_VAR(Node*, node) = sweep.current()) {
        if (DLL_DECIDE(pred(node->data)))
            sweep.drop();
        else
            sweep.keep();
    }
    return sweep.dropped();
}

template <class BinaryPred> DLL::size_type DLL::unique(BinaryPred pred) {
    DLL_FRAME();
    if (first == nullptr)
        return 0;
    Sweep<refersToNoNode<BinaryPred>> sweep { *this };
    DLL_VAR(Node*, kept) = first;
    sweep.keep();
    while (DLL_VAR(Node*, next) = sweep.current()) {
        if (DLL_DECIDE(pred(kept->data, next->data))) {
            sweep.drop();
        } else {
            kept = next;
            sweep.keep();
        }
    }
    return sweep.dropped();
}

// As C++20 gives every standard container: each element is compared with value by ==, so a
// value of another type is not converted to int first (erase(list, 1.5) removes no 1).
template <class U> DLL::size_type erase(DLL& list, const U& value) {
    return list.remove_if([&value](const int& held) { return held == value; });
}
template <class Pred> DLL::size_type erase_if(DLL& list, Pred pred) {
    return list.remove_if(pred);
}

} // namespace dll

#endif
