// The rest of std::list's members on DLL: the constructors from counts, values and ranges, copy
// and move, assignment, the counted and range inserts, emplace, resize, comparison, and the range
// members of a later standard. Each is built on the members the list's own header defines.
// Included by DoubleEndedLinkedList.hpp, which is the header to include.
#ifndef DOUBLE_ENDED_LINKED_LIST_SURFACE_HPP
#define DOUBLE_ENDED_LINKED_LIST_SURFACE_HPP

#include "DoubleEndedLinkedList.hpp"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace dll {

// --- Construction and ownership

// Each makes every node from its value as it goes, in one pass (there are no nodes to
// reuse), and builds its chain before taking it, so a failure leaves nothing allocated.
inline DLL::DLL(size_type count)
    : DLL(count, 0) {}
inline DLL::DLL(size_type count, int value) {
    insert(cend(), count, value);
}
inline DLL::DLL(std::initializer_list<int> values) {
    insert(cend(), values);
}
template <class InputIt, DLL::isInputIterator<InputIt>> DLL::DLL(InputIt from, InputIt to) {
    insert(cend(), from, to);
}
inline DLL::DLL(const DLL& other) {
    insertCounted(cend(), other.size(), reading(other.begin()));
}

inline DLL& DLL::operator=(const DLL& other) {
    if (&other != this)
        assignCounted(other.size(), reading(other.begin()));
    return *this;
}
inline DLL& DLL::operator=(std::initializer_list<int> values) {
    assign(values);
    return *this;
}

// A moved-from list is empty and usable.
inline DLL::DLL(DLL&& other) noexcept {
    swap(other);
}

inline DLL& DLL::operator=(DLL&& other) noexcept {
    DLL taken { std::move(other) }; // frees our old nodes when it goes
    swap(taken);
    return *this;
}

inline void DLL::swap(DLL& other) noexcept {
    DLL_SWAP(length, other.length);
    DLL_SWAP(first, other.first);
    DLL_SWAP(last, other.last);
}

// --- Assignment: the list's nodes take the new values, as many as are needed

inline void DLL::assign(size_type count, int value) {
    assignCounted(count, [value] { return value; });
}
template <class InputIt, DLL::isInputIterator<InputIt>> void DLL::assign(InputIt from, InputIt to) {
    if constexpr (isForwardIterator<InputIt>)
        assignCounted(countOf(from, to), reading(from));
    else
        assignRead(from, to);
}
inline void DLL::assign(std::initializer_list<int> values) {
    assign(values.begin(), values.end());
}

// --- Many nodes at a position

// [from, to) must be a range of this list; returns to.
inline DLL::iterator DLL::erase(const_iterator from, const_iterator to) noexcept {
    if (from != to) {
        const Range range =
            rangeOf(from, to, nullptr, "erase: the range's end is not after its beginning");
        destroy(range.head, range.tail, range.count);
    }
    return { to.node, this };
}

// Each returns the first node inserted, or pos when there were none. O(count).
inline DLL::iterator DLL::insert(const_iterator pos, size_type count, int value) {
    return insertCounted(pos, count, [value] { return value; });
}
template <class InputIt, DLL::isInputIterator<InputIt>>
DLL::iterator DLL::insert(const_iterator pos, InputIt from, InputIt to) {
    if constexpr (isForwardIterator<InputIt>)
        return insertCounted(pos, countOf(from, to), reading(from));
    else
        return insertRead(pos, from, to);
}
inline DLL::iterator DLL::insert(const_iterator pos, std::initializer_list<int> values) {
    return insert(pos, values.begin(), values.end());
}

// The value made as int(args...): 0 when there are none.
template <class... Args> DLL::iterator DLL::emplace(const_iterator pos, Args&&... args) {
    return insert(pos, made(std::forward<Args>(args)...));
}
template <class... Args> int& DLL::emplace_back(Args&&... args) {
    return *emplace(cend(), std::forward<Args>(args)...);
}
template <class... Args> int& DLL::emplace_front(Args&&... args) {
    return *emplace(cbegin(), std::forward<Args>(args)...);
}

// Appends copies of value, or frees the nodes past count, walking from the nearer end.
inline void DLL::resize(size_type count) {
    resize(count, 0);
}
inline void DLL::resize(size_type count, int value) {
    if (count > size()) {
        insert(cend(), count - size(), value);
    } else if (count < size()) {
        const int kept = static_cast<int>(count);
        if (kept >= length / 2) { // from the back, each node read once, as it goes
            while (length > kept) {
                Node* const gone = DLL_REACH(last);
                destroy(gone, gone, 1);
            }
        } else {
            destroy(nodeAt(kept), last, length - kept);
        }
    }
}

// --- Comparison

inline bool operator==(const DLL& a, const DLL& b) noexcept {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}
inline bool operator!=(const DLL& a, const DLL& b) noexcept {
    return !(a == b);
}

// Lexicographic, as std::list's.
#if defined(__cpp_lib_three_way_comparison) && __cpp_lib_three_way_comparison >= 201907L
inline std::strong_ordering operator<=>(const DLL& a, const DLL& b) noexcept {
    return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
}
#else
inline bool operator<(const DLL& a, const DLL& b) noexcept {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}
inline bool operator>(const DLL& a, const DLL& b) noexcept {
    return b < a;
}
inline bool operator<=(const DLL& a, const DLL& b) noexcept {
    return !(b < a);
}
inline bool operator>=(const DLL& a, const DLL& b) noexcept {
    return !(a < b);
}
#endif

#if defined(__cpp_lib_ranges) && __cpp_lib_ranges >= 201911L
// C++23's range members, from C++20. A sized or forward range is counted first; a single-pass
// one is read into new nodes, refused at the first value past max_size().
template <detail::intRange R> DLL::iterator DLL::insert_range(const_iterator pos, R&& range) {
    if constexpr (std::ranges::sized_range<R> || std::ranges::forward_range<R>)
        return insertCounted(pos, static_cast<size_type>(std::ranges::distance(range)),
                             reading(std::ranges::begin(range)));
    else
        return insertRead(pos, std::ranges::begin(range), std::ranges::end(range));
}
template <detail::intRange R> void DLL::append_range(R&& range) {
    insert_range(cend(), std::forward<R>(range));
}
template <detail::intRange R> void DLL::prepend_range(R&& range) {
    insert_range(cbegin(), std::forward<R>(range));
}
template <detail::intRange R> void DLL::assign_range(R&& range) {
    if constexpr (std::ranges::sized_range<R> || std::ranges::forward_range<R>)
        assignCounted(static_cast<size_type>(std::ranges::distance(range)),
                      reading(std::ranges::begin(range)));
    else
        assignRead(std::ranges::begin(range), std::ranges::end(range));
}
#endif

// std's functions on a container, named here so that argument-dependent lookup finds them for a
// DLL as it does for a std::list: code written for one calls back_inserter(list) or size(list)
// unqualified. The same functions, so a caller's `using namespace std` is no ambiguity.
using std::back_inserter;
using std::begin;
using std::cbegin;
using std::cend;
using std::crbegin;
using std::crend;
using std::empty;
using std::end;
using std::front_inserter;
using std::inserter;
using std::rbegin;
using std::rend;
using std::size;
#if defined(__cpp_lib_ssize) && __cpp_lib_ssize >= 201902L
using std::ssize;
#endif

} // namespace dll

#endif
