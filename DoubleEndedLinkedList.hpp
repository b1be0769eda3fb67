// A double-ended, doubly linked list of ints: O(1) append and removal at either end, and at any
// position a caller holds an iterator to.
//
// The classes live in namespace dll, so that their members cannot meet a caller's own Node or
// DLL at link time. The global names DLL and Node stay for existing callers, unless
// DLL_NO_GLOBAL_NAMES is defined before this header is included.
#ifndef DOUBLE_ENDED_LINKED_LIST_HPP
#define DOUBLE_ENDED_LINKED_LIST_HPP

// The version of this header, and of the project: CMake reads it from here. Macros, so that the
// preprocessor can test them.
// NOLINTBEGIN(cppcoreguidelines-macro-usage)
#define DLL_VERSION_MAJOR 1
#define DLL_VERSION_MINOR 8
#define DLL_VERSION_PATCH 0
// NOLINTEND(cppcoreguidelines-macro-usage)

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <type_traits>
#include <utility>
#if __has_include(<version>)
#include <version>
#endif
#if defined(__cpp_lib_three_way_comparison) && __cpp_lib_three_way_comparison >= 201907L
#include <compare>
#endif
#if defined(__cpp_lib_ranges) && __cpp_lib_ranges >= 201911L
#include <ranges>
#endif

#include "DoubleEndedLinkedListObserve.hpp"
#include "DoubleEndedLinkedListSort.hpp"

// A caller's preconditions are checked where assertions are on, and in every build where
// DLL_HARDENED is defined; elsewhere no check is compiled. A broken one is a bug in the caller,
// not an error to handle: one line on standard error, then std::abort(). The message is only
// evaluated once the check has failed. (The list's own consistency checks stay plain asserts.)
// NOLINTBEGIN(cppcoreguidelines-macro-usage)
#if defined(DLL_HARDENED) || !defined(NDEBUG)
#define DLL_CHECKED 1
#define DLL_EXPECTS(condition, message)                                                            \
    ((condition) ? static_cast<void>(0) : ::dll::detail::preconditionBroken(message))
#else
#define DLL_CHECKED 0
#define DLL_EXPECTS(condition, message) static_cast<void>(0)
#endif
// NOLINTEND(cppcoreguidelines-macro-usage)

namespace dll {

namespace detail {
inline constexpr bool checked = DLL_CHECKED != 0;

[[noreturn]] inline void preconditionBroken(const char* what) noexcept {
    std::cerr << "DoubleEndedLinkedList: " << what << '\n'; // cerr is unit-buffered
    std::abort();
}

#if defined(__cpp_lib_ranges) && __cpp_lib_ranges >= 201911L
// What the range members take: any input range of values that convert to int.
template <class R>
concept intRange = std::ranges::input_range<R> &&
    (std::is_convertible_v<std::ranges::range_reference_t<R>, int>);
#endif
} // namespace detail

class Node {
public:
    int data;
    Node* nextNode { nullptr };
    Node* prevNode { nullptr };

    explicit Node(int value)
        : data { value } {}
};

// Owns its nodes: a copy is deep, and a move hands them over.
//
// Every member that adds nodes gives the strong guarantee: if an allocation fails, or a count
// would pass max_size() (std::length_error, checked before anything is made), the list is as it
// was, the same nodes holding the same values, and whatever was made is freed. A multi-node
// insert builds its chain before linking it once, so a range of the list itself may be inserted
// into it. Assignment (and assign) reuses the target's nodes: the missing ones are made first,
// every value is then written in one pass, and the surplus freed; so assigning lists of equal
// length allocates nothing. A single-pass source is read into new nodes first, which then take
// the old ones' place. assign from the list's own range breaks a precondition; a caller's
// iterator that throws midway may leave some values written.
//
// Iterators (a reverse iterator is std::reverse_iterator, and goes with the forward iterator it
// holds, its base(), which stands on the node after the one it reads):
// - insert in all its forms, emplace, push_back and push_front invalidate none;
// - copy assignment and assign invalidate every iterator into the target (a reused node holds
//   another value); resize that shrinks invalidates only the removed nodes;
// - erase, the pops, clear, deletePosition and deleteValue invalidate only iterators to the
//   nodes they remove;
// - a move hands the nodes over, and iterators to them then walk the list that took them; ends
//   (end(), and rbegin(), which holds it) of either list must be taken again, since an end is
//   tied to its list, as with std::list. A move assignment frees the target's old nodes, and so
//   their iterators.
//
// Preconditions, checked with assertions on or under DLL_HARDENED (see DLL_EXPECTS): front,
// back, pop_front and pop_back need a non-empty list; erase needs a dereferenceable iterator (or
// range) of this list; an iterator is not dereferenced or stepped past an end. deletePosition
// checks its index itself and reports "Invalid Index".
class DLL {
    // --- The list's own fields

    int length { 0 };
    Node* first { nullptr };
    Node* last { nullptr };

    // --- The link primitives: every insertion and removal is built on link and unlink

    // Counted before the allocation, so that a full list stays as it was.
    [[nodiscard]] Node* make(int value DLL_CALLER) const {
        DLL_FRAME();
        makeRoom(1);
        return DLL_MADE(new Node { value });
    }

    // The one way nodes join the list: the chain head..tail, of count nodes linked to each
    // other, goes in before next (at the back when next is null).
    void link(Node* next, Node* head, Node* tail, int count DLL_CALLER) noexcept {
        DLL_FRAME(head, tail, next);
        assert(count > 0 && count <= INT_MAX - length);
        DLL_VAR(Node*, prev) = next != nullptr ? next->prevNode : last;
        DLL_WRITE(head->prevNode) = prev;
        DLL_WRITE(tail->nextNode) = next;
        DLL_WRITE(prev != nullptr ? prev->nextNode : first) = head;
        DLL_WRITE(next != nullptr ? next->prevNode : last) = tail;
        DLL_WRITE(length) += count;
    }

    // The one way nodes leave it: the chain head..tail, of count nodes, comes out whole, ending
    // in a null link. What takes it next (link, or release) sets or clears head's back link.
    void unlink(Node* head, Node* tail, int count DLL_CALLER) noexcept {
        DLL_FRAME(head, tail);
        assert(count > 0 && count <= length);
        DLL_VAR(Node*, prev) = head->prevNode;
        DLL_VAR(Node*, next) = tail->nextNode;
        DLL_WRITE(prev != nullptr ? prev->nextNode : first) = next;
        DLL_WRITE(next != nullptr ? next->prevNode : last) = prev;
        DLL_WRITE(tail->nextNode) = nullptr;
        DLL_WRITE(length) -= count;
        assert((first == nullptr) == (length == 0) && (last == nullptr) == (length == 0));
    }

    // Moves head..tail, count nodes of from (this list or another), to before next: the one
    // way a range moves between places.
    void transfer(Node* next, DLL& from, Node* head, Node* tail, int count DLL_CALLER) noexcept {
        DLL_FRAME(head, tail);
        from.unlink(head, tail, count);
        link(next, head, tail, count);
    }

    // Removes head..tail and releases each of its nodes.
    void destroy(Node* head, Node* tail, int count DLL_CALLER) noexcept {
        DLL_FRAME(head, tail);
        unlink(head, tail, count);
        release(head);
    }

    // The one way nodes are freed: each node of a chain that no list holds, once, with both of
    // its links cleared first.
    static void release(Node* head DLL_CALLER) noexcept {
        DLL_FRAME(head);
        while (head != nullptr) {
            DLL_VAR(Node*, next) = head->nextNode;
            DLL_WRITE(head->nextNode) = nullptr;
            DLL_WRITE(head->prevNode) = nullptr;
            DLL_FREE(head);
            head = next;
        }
    }

public:
    // --- The four operations

    void insert(int value) {
        DLL_FRAME();
        push_back(value);
    }

    void display() const { display(std::cout); }

    // A failed write sets the stream's state, as any output does (and throws only if the
    // stream's exceptions() ask); the list is not changed.
    void display(std::ostream& out) const {
        write(out, true);
        out.flush();
    }

    // Negative indexes are rejected like those past the end.
    void deletePosition(int index) {
        DLL_FRAME();
        if (DLL_DECIDE(index < 0) || DLL_DECIDE(index >= length)) {
            std::cout << "Invalid Index\n" << std::flush;
            return;
        }
        DLL_VAR(Node*, node) = last;
        if (DLL_DECIDE(index != length - 1)) {
            node = DLL_REACH(first);
            for (DLL_VAR(int, i) = 0; i < index; ++i)
                node = DLL_REACH(node->nextNode);
        }
        destroy(node, node, 1);
    }

    void deleteValue(int value) {
        DLL_FRAME();
        DLL_VAR(Node*, node) = DLL_REACH(first);
        while (node != nullptr && DLL_DECIDE(node->data != value))
            node = DLL_REACH(node->nextNode);
        if (DLL_DECIDE(node != nullptr))
            destroy(node, node, 1);
    }

    // The entries as display writes them, "0->10->", with no newline and no flush. A template
    // over the stream's traits, so that a caller's own printer, a plain function taking a
    // std::ostream&, is preferred to it rather than ambiguous with it.
    template <class Traits,
              std::enable_if_t<std::is_same_v<Traits, std::char_traits<char>>, int> = 0>
    friend std::basic_ostream<char, Traits>& operator<<(std::basic_ostream<char, Traits>& out,
                                                        const DLL& list) {
        list.write(out, false);
        return out;
    }

    // --- Iteration

private:
    // Stands on a node and steps front to back. Past the end the node is null, and the list
    // gives the way back onto the chain. Values can be changed through an iterator; only the
    // list's operations add or remove nodes. The reverse iterators are std::reverse_iterator
    // over it, as the standard has them for a list.
    //
    // The category is a template argument so that, as with std::list's iterators, namespace std
    // is among the iterator's associated namespaces: unqualified next(it), distance(a, b) or
    // find(a, b, v) find std's by argument-dependent lookup. It adds nothing to an iterator.
    template <bool IsConst, class Category = std::bidirectional_iterator_tag> class Iterator {
    public:
        using iterator_category = Category;
        using value_type = int;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<IsConst, const int*, int*>;
        using reference = std::conditional_t<IsConst, const int&, int&>;

        Iterator() = default;

        // An iterator converts to its const form, not the other way.
        template <bool WasConst, std::enable_if_t<IsConst && !WasConst, int> = 0>
        // cppcheck-suppress noExplicitConstructor
        Iterator(const Iterator<WasConst>& other) noexcept
            : node { other.node }
            , list { other.list } {}

        reference operator*() const noexcept {
            DLL_EXPECTS(node != nullptr, list != nullptr
                                             ? "dereferenced an end"
                                             : "dereferenced a default-constructed iterator");
            return node->data;
        }
        pointer operator->() const noexcept { return &**this; }

        Iterator& operator++() noexcept {
            DLL_EXPECTS(node != nullptr, list != nullptr
                                             ? "incremented an end"
                                             : "incremented a default-constructed iterator");
            node = DLL_REACH(node->nextNode);
            return *this;
        }
        Iterator operator++(int) noexcept {
            Iterator old = *this;
            ++*this;
            return old;
        }
        // The step back from end() is a call of its own, kept out of line: inlined, clang
        // keeps both steps in the walk's loop, merged into a select or a second register that
        // every step waits for (1.1 to 1.3 times std::list's reverse walk); this way a step is
        // one predicted branch and one load under either compiler.
        Iterator& operator--() noexcept {
            if (node != nullptr) {
                node = DLL_REACH(node->prevNode);
                DLL_EXPECTS(node != nullptr, "decremented a beginning");
            } else {
                node = backFromEnd(endOf("decremented a default-constructed iterator"));
            }
            return *this;
        }
        Iterator operator--(int) noexcept {
            Iterator old = *this;
            --*this;
            return old;
        }

        // Iterators into one list are equal when they stand on the same node.
        friend bool operator==(const Iterator& a, const Iterator& b) noexcept {
            return a.node == b.node;
        }
        friend bool operator!=(const Iterator& a, const Iterator& b) noexcept {
            return a.node != b.node;
        }

    private:
        friend class DLL;
        template <bool, class> friend class Iterator;

        Iterator(Node* at, const DLL* owner) noexcept
            : node { at }
            , list { owner } {}

        // The node before owner's end(): its last.
        [[gnu::noinline]] static Node* backFromEnd(const DLL* owner) noexcept {
            Node* const back = DLL_REACH(owner->last);
            DLL_EXPECTS(back != nullptr, "decremented a beginning");
            return back;
        }

        // The list whose end this is; only a default-constructed iterator has none.
        [[nodiscard]] const DLL* endOf([[maybe_unused]] const char* broken) const noexcept {
            DLL_EXPECTS(list != nullptr, broken);
            return list;
        }

        Node* node { nullptr };
        const DLL* list { nullptr };
    };

public:
    using value_type = int;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = int&;
    using const_reference = const int&;
    using pointer = int*;
    using const_pointer = const int*;
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    // display hands its text to the stream in pieces of at most this many bytes.
    static constexpr std::size_t displayChunk = 4096;

    [[nodiscard]] iterator begin() noexcept { return { first, this }; }
    [[nodiscard]] iterator end() noexcept { return { nullptr, this }; }
    [[nodiscard]] const_iterator begin() const noexcept { return { first, this }; }
    [[nodiscard]] const_iterator end() const noexcept { return { nullptr, this }; }
    [[nodiscard]] const_iterator cbegin() const noexcept { return begin(); }
    [[nodiscard]] const_iterator cend() const noexcept { return end(); }

    [[nodiscard]] reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
    [[nodiscard]] reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
    [[nodiscard]] const_reverse_iterator rbegin() const noexcept {
        return const_reverse_iterator(end());
    }
    [[nodiscard]] const_reverse_iterator rend() const noexcept {
        return const_reverse_iterator(begin());
    }
    [[nodiscard]] const_reverse_iterator crbegin() const noexcept { return rbegin(); }
    [[nodiscard]] const_reverse_iterator crend() const noexcept { return rend(); }

    // --- The ends, and insertion and removal at a position, O(1); the ends' values and the length

    DLL() = default;

    // A loop, not recursion, so that a list of any length tears down in constant stack.
    ~DLL() { release(first); }

    // Before pos (end() appends); if the allocation fails, the list is unchanged.
    iterator insert(const_iterator pos, int value DLL_CALLER) {
        DLL_FRAME();
        expectOwnPosition(pos, "insert: the end of another list");
        DLL_VAR(Node*, node) = make(value);
        link(pos.node, node, node, 1);
        return { node, this };
    }

    // pos must be dereferenceable; returns the iterator after it.
    iterator erase(const_iterator pos) noexcept {
        DLL_FRAME();
        DLL_EXPECTS(pos.node != nullptr, "erased an end");
        DLL_VAR(Node*, next) = pos.node->nextNode;
        destroy(pos.node, pos.node, 1);
        return { next, this };
    }

    void push_back(int value DLL_CALLER) {
        DLL_FRAME();
        insert(cend(), value);
    }
    void push_front(int value) {
        DLL_FRAME();
        insert(cbegin(), value);
    }

    void pop_front() noexcept {
        DLL_FRAME();
        DLL_EXPECTS(first != nullptr, "pop_front on an empty list");
        destroy(first, first, 1);
    }
    void pop_back() noexcept {
        DLL_FRAME();
        DLL_EXPECTS(last != nullptr, "pop_back on an empty list");
        destroy(last, last, 1);
    }

    void clear() noexcept {
        DLL_FRAME();
        if (first != nullptr)
            destroy(first, last, length);
    }

    [[nodiscard]] int& front() noexcept {
        DLL_EXPECTS(first != nullptr, "front of an empty list");
        return first->data;
    }
    [[nodiscard]] const int& front() const noexcept {
        DLL_EXPECTS(first != nullptr, "front of an empty list");
        return first->data;
    }
    [[nodiscard]] int& back() noexcept {
        DLL_EXPECTS(last != nullptr, "back of an empty list");
        return last->data;
    }
    [[nodiscard]] const int& back() const noexcept {
        DLL_EXPECTS(last != nullptr, "back of an empty list");
        return last->data;
    }

    [[nodiscard]] int getLength() const noexcept { return length; }
    [[nodiscard]] const Node* getFirst() const noexcept { return first; }
    [[nodiscard]] const Node* getLast() const noexcept { return last; }

    [[nodiscard]] size_type size() const noexcept { return static_cast<size_type>(length); }
    [[nodiscard]] bool empty() const noexcept { return length == 0; }
    // length is an int.
    [[nodiscard]] static constexpr size_type max_size() noexcept { return INT_MAX; }

    // --- The rest of std::list's members: construction, assignment, the counted and range
    // inserts, resize and comparison. Defined in DoubleEndedLinkedListSurface.hpp.

private:
    template <class It>
    using isInputIterator =
        std::enable_if_t<std::is_convertible_v<typename std::iterator_traits<It>::iterator_category,
                                               std::input_iterator_tag>,
                         int>;
    // Such a source can be counted first and read after.
    template <class It>
    static constexpr bool isForwardIterator =
        std::is_convertible_v<typename std::iterator_traits<It>::iterator_category,
                              std::forward_iterator_tag>;

    // Reads a source once, value by value, as int: what the bulk members take as `next`.
    template <class It> struct Reading {
        It from;
        int operator()() {
            const auto value = static_cast<int>(*from);
            ++from;
            return value;
        }
    };
    template <class It> static Reading<It> reading(It from) { return { std::move(from) }; }

public:
    explicit DLL(size_type count);
    DLL(size_type count, int value);
    DLL(std::initializer_list<int> values);
    template <class InputIt, isInputIterator<InputIt> = 0> DLL(InputIt from, InputIt to);
    DLL(const DLL& other);
    DLL& operator=(const DLL& other);
    DLL& operator=(std::initializer_list<int> values);
    DLL(DLL&& other) noexcept;
    DLL& operator=(DLL&& other) noexcept;
    void swap(DLL& other) noexcept;
    friend void swap(DLL& a, DLL& b) noexcept { a.swap(b); }

    void assign(size_type count, int value);
    template <class InputIt, isInputIterator<InputIt> = 0> void assign(InputIt from, InputIt to);
    void assign(std::initializer_list<int> values);

    iterator erase(const_iterator from, const_iterator to) noexcept;
    iterator insert(const_iterator pos, size_type count, int value);
    template <class InputIt, isInputIterator<InputIt> = 0>
    iterator insert(const_iterator pos, InputIt from, InputIt to);
    iterator insert(const_iterator pos, std::initializer_list<int> values);
    template <class... Args> iterator emplace(const_iterator pos, Args&&... args);
    template <class... Args> int& emplace_back(Args&&... args);
    template <class... Args> int& emplace_front(Args&&... args);

    void resize(size_type count);
    void resize(size_type count, int value);

#if defined(__cpp_lib_ranges) && __cpp_lib_ranges >= 201911L
    // C++23's range members, from C++20. A sized or forward range is counted first; a
    // single-pass one is read into new nodes, refused at the first value past max_size().
    template <detail::intRange R> iterator insert_range(const_iterator pos, R&& range);
    template <detail::intRange R> void append_range(R&& range);
    template <detail::intRange R> void prepend_range(R&& range);
    template <detail::intRange R> void assign_range(R&& range);
#endif

    // --- List operations: nodes are relinked, never made, freed or copied into one another, so
    // that iterators keep their values. Defined in DoubleEndedLinkedListOperations.hpp.
    //
    // Iterators: reverse, sort and merge invalidate none. After splice and merge, iterators to
    // the moved nodes stay valid and walk the list that took them; but an end reached by
    // stepping through them belongs to the list they came from (an end is tied to its list, as
    // after a move), so stepping back from it reaches that list's back, not this one's. Take
    // end() again from the list that holds the nodes.

    // Swaps each node's links; no node is made or freed.
    void reverse() noexcept;

    // Stable, ascending by comp: by radix, in O(N) and with no comparison, for std::less and
    // std::greater (sort() included); in O(N log N) comparisons otherwise. It never throws for
    // want of memory: with less working memory it sorts by comparison, and without any in place. If
    // comp throws, the exception propagates and every node stays in the list, in an unspecified
    // order.
    void sort() {
        sort(DLL_TOLD(std::less<> {}));
    }
    template <class Compare> void sort(Compare comp);

    // Both lists sorted by comp: other's nodes are linked in, stable (on ties ours come first),
    // and other ends empty; O(N + M), no allocation. Merging a list with itself does nothing.
    // Unsorted lists merge in an unspecified order, losing nothing. If comp throws, every node
    // is in one of the two lists: some of other's may have moved. Throws std::length_error,
    // changing nothing, if the two together would pass max_size().
    void merge(DLL& other) {
        merge(other, DLL_TOLD(std::less<> {}));
    }
    void merge(DLL&& other) {
        merge(other, DLL_TOLD(std::less<> {}));
    }
    template <class Compare> void merge(DLL& other, Compare comp);
    template <class Compare> void merge(DLL&& other, Compare comp) {
        merge(other, comp);
    }

    // Moves nodes of other to before pos, without making or freeing any: the whole list and one
    // node in O(1), a range in O(its length), since both counts must stay right. Within one list
    // (&other == this), a node or a range moves, and pos must lie outside the range; splicing a
    // whole list into itself breaks a precondition. [from, to) must be a range of other.
    // Throws std::length_error, changing nothing, if this list would pass max_size().
    void splice(const_iterator pos, DLL& other DLL_CALLER);
    void splice(const_iterator pos, DLL&& other) {
        splice(pos, other);
    }
    void splice(const_iterator pos, DLL& other, const_iterator it);
    void splice(const_iterator pos, DLL&& other, const_iterator it) {
        splice(pos, other, it);
    }
    void splice(const_iterator pos, DLL& other, const_iterator from, const_iterator to);
    void splice(const_iterator pos, DLL&& other, const_iterator from, const_iterator to) {
        splice(pos, other, from, to);
    }

    // Each returns how many nodes went. The nodes a caller's predicate removes are freed only at
    // the end, so a value or a predicate that refers to a node of this list stays valid
    // throughout. If pred throws, the nodes it had not yet removed stay, in order, and those it
    // had are freed.
    size_type remove(int value) {
        DLL_FRAME();
        return remove_if(Holds { value });
    }
    template <class Pred> size_type remove_if(Pred pred DLL_CALLER);
    // Of each run of consecutive nodes that pred(kept, next) finds equal, keeps the first.
    size_type unique() {
        return unique(DLL_TOLD(std::equal_to<> {}));
    }
    template <class BinaryPred> size_type unique(BinaryPred pred);

#if defined(DLL_OBSERVE)
    // Where the list keeps its own fields, so that an observer can tell their writes apart.
    [[nodiscard]] observe::ListFields observedFields() const noexcept {
        return { &length, &first, &last };
    }
    // The node a cell of sort's entries names, read as the sort reads it.
    static const void* observedNode(std::uintptr_t origin, const void* cell) noexcept {
        return nodeOf(origin, *static_cast<const detail::SortEntry*>(cell));
    }
#endif
#if defined(DLL_EXERCISE)
    // A learner's own members, written in the page as they would be here, live in a class derived
    // from this one, in a translation unit of their own: the list stays the same class in every
    // unit, so that the rest of the program is built once, not with each try.
    friend struct Yours;
#endif

private:
    friend struct ListAccess; // lets the tests stand a list at its largest length

    static constexpr int longestEntry = 13; // "-2147483648->"

    // pos is a node, or this list's end.
    void expectOwnPosition([[maybe_unused]] const_iterator pos,
                           [[maybe_unused]] const char* broken) const noexcept {
        DLL_EXPECTS(pos.node != nullptr || pos.list == this, broken);
    }

    // The nodes of [from, to), a non-empty range of this list, and how many there are; the walk
    // only counts, since both ends are known, and checks on the way that the range is one.
    // `outside`, when set, must not be among them. `crossed` reports a range that is none.
    struct Range {
        Node* head;
        Node* tail;
        int count;
    };
    Range rangeOf(const_iterator from, const_iterator to, [[maybe_unused]] Node* outside,
                  [[maybe_unused]] const char* crossed) const noexcept {
        Node* tail = to.node != nullptr ? to.node->prevNode : last;
        DLL_EXPECTS(tail != nullptr && from.node != nullptr, crossed);
        DLL_EXPECTS(tail != outside, "splice: a range around its own destination");
        if constexpr (detail::checked)
            return { from.node, tail, checkedCount(from.node, tail, outside, crossed) };
        int count = 1;
        for (const Node* node = from.node; node != tail; node = node->nextNode)
            ++count;
        return { from.node, tail, count };
    }

    // The same count, checked. A test at every node would cost half as much again as the walk,
    // so the chain's end, and `outside`, lead for the walk's length to nodes that lead to
    // themselves, which a walk that passes them cannot leave; it looks for them every 16 nodes.
    int checkedCount(const Node* head, const Node* tail, Node* outside,
                     [[maybe_unused]] const char* crossed) const noexcept {
        Node pastEnd { 0 };
        Node pastOutside { 0 };
        pastEnd.nextNode = &pastEnd;
        pastOutside.nextNode = &pastOutside;
        // Both links are set back before the stops go.
        Node* const outsideNext =
            outside != nullptr ? DLL_EXCHANGE(outside->nextNode, &pastOutside) : nullptr;
        // last may be outside: its own link is null either way.
        // cppcheck-suppress danglingLifetime
        DLL_WRITE(last->nextNode) = &pastEnd;
        int count = 1;
        for (const Node* node = head; node != tail;) {
#if defined(__OPTIMIZE__) // unoptimized, g++ warns that it ignores the request
#pragma GCC unroll 16
#endif
            for (int i = 0; i < 16 && node != tail; ++i, ++count)
                node = node->nextNode;
            DLL_EXPECTS(node != &pastEnd, crossed);
            DLL_EXPECTS(node != &pastOutside, "splice: a range around its own destination");
        }
        if (outside != nullptr)
            DLL_WRITE(outside->nextNode) = outsideNext;
        DLL_WRITE(last->nextNode) = nullptr;
        return count;
    }

    // Throws before anything changes if `count` more nodes would not fit.
    void makeRoom(size_type count) const {
        if (count > max_size() - size())
            throw std::length_error("DLL cannot hold more than INT_MAX nodes");
    }

    // --- Many nodes at once, through a chain built before it is linked. Defined in
    // DoubleEndedLinkedListBulk.hpp.
    class Chain;
    // What remove_if and unique walk with; defined in DoubleEndedLinkedListOperations.hpp.
    template <bool FreeAtOnce> class Sweep;
    // remove's predicate: it holds its own copy of the value.
    struct Holds {
        int value;
        bool operator()(int held) const noexcept { return held == value; }
    };
    // A predicate that refers to no node, so that what it removes can be freed at once.
    template <class Given, class Pred = observe::UntoldOf<Given>>
    static constexpr bool refersToNoNode =
        std::is_same_v<Pred, Holds> || std::is_same_v<Pred, std::equal_to<>> ||
        std::is_same_v<Pred, std::equal_to<int>>;
    iterator adopt(const_iterator pos, Chain& chain) noexcept;
    // Each value from next(), in turn.
    template <class Next> iterator insertCounted(const_iterator pos, size_type count, Next next);
    template <class Next> void assignCounted(size_type count, Next next);
    // A single-pass source, read once.
    template <class It, class End> iterator insertRead(const_iterator pos, It from, End to);
    template <class It, class End> void assignRead(It from, End to);

    template <class It> static size_type countOf(It from, It to) {
        return static_cast<size_type>(std::distance(from, to));
    }
    static int made() noexcept {
        return 0;
    }
    template <class Arg> static int made(Arg&& arg) {
        return static_cast<int>(std::forward<Arg>(arg));
    }
    // The node at an index of the front half; resize frees a back half from the last instead.
    [[nodiscard]] Node* nodeAt(int index) const noexcept {
        Node* node = first;
        for (; index > 0; --index)
            node = DLL_REACH(node->nextNode);
        return node;
    }

    // sort's working memory: an array of entries (DoubleEndedLinkedListSort.hpp), each node's
    // value beside its distance from the first node in steps of alignof(Node), sorted there
    // while the list waits; the nodes are then linked in the entries' order.
    static constexpr std::intptr_t nodeAlign = alignof(Node);
    static std::uintptr_t addressOf(const Node* node) noexcept {
        return reinterpret_cast<std::uintptr_t>(node); // NOLINT(*-reinterpret-cast)
    }
    static Node* nodeOf(std::uintptr_t origin, const detail::SortEntry& entry) noexcept {
        return nodeOf(origin, entry.step);
    }
    static Node* nodeOf(std::uintptr_t origin, std::int32_t step) noexcept {
        const auto offset = static_cast<std::uintptr_t>(step * nodeAlign);
        // The address is a node's own, taken by addressOf: the round trip gives back its pointer.
        // NOLINTNEXTLINE(*-reinterpret-cast,performance-no-int-to-ptr)
        return reinterpret_cast<Node*>(origin + offset);
    }
    static constexpr std::ptrdiff_t relinkAhead = 16; // nodes fetched this far ahead
    // What sort does with the nodes: gathers their entries, and links them in the entries' order
    // (by radix, into a chain for each value of the top digit).
    template <bool Descending> bool radixSort(DLL_CALLER_ONLY) noexcept;
    template <bool Descending, class Entries>
    void linkByDigit(const Entries& entries, std::size_t digit DLL_CALLER) noexcept;
    template <class Each>
    bool gather(detail::SortEntry* entries, Each each DLL_CALLER) const noexcept;
    template <bool Descending>
    bool gatherInto(detail::Blocks& blocks, detail::DigitCounts& counts) const noexcept;
    void relink(const detail::SortEntry* entries DLL_CALLER) noexcept;
    static void fetch(const Node* node) noexcept;
    template <class Compare> void sortInPlace(Compare& comp DLL_CALLER);

    // The entries, then the newline if asked, through a bounded buffer in chunks: to_chars is
    // several times faster than streaming each int, and memory does not grow with the list.
    void write(std::ostream& out, bool newline) const {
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
        if (newline)
            *next++ = '\n';
        out.write(buffer.data(), next - buffer.data());
    }
};

} // namespace dll

#include "DoubleEndedLinkedListBulk.hpp"
#include "DoubleEndedLinkedListOperations.hpp"
#include "DoubleEndedLinkedListSurface.hpp"

#ifndef DLL_NO_GLOBAL_NAMES
using dll::DLL;
using dll::Node;
#endif

#endif