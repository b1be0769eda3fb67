// Observation points: every write of a node's data or links and of a list's first, last or
// length, every node made or freed, and every step of a walk goes through one of these macros.
// Without DLL_OBSERVE each is exactly the code it wraps. With it, each also tells
// dll::observe::hook, when one is installed, what it did and the file and line it stands on: the
// page's module records a member's work that way. Included by DoubleEndedLinkedList.hpp, which
// is the header to include.
//
//   DLL_WRITE(field) = value;      also += and -=
//   DLL_SWAP(a, b)                 std::swap of two fields
//   DLL_EXCHANGE(field, value)     std::exchange
//   DLL_MADE(new Node { value })   a node just made
//   DLL_FREE(node);                delete node
//   DLL_REACH(node)                a node a walk steps onto (null, past an end, is not told)
#ifndef DOUBLE_ENDED_LINKED_LIST_OBSERVE_HPP
#define DOUBLE_ENDED_LINKED_LIST_OBSERVE_HPP

#include <utility>

#if defined(DLL_OBSERVE)
#include <cstdint>
#include <type_traits>

namespace dll::observe {

enum class What : unsigned char { made, freed, reached, wroteValue, wroteLink };

// where: the node made, freed or reached, or the field written. before and after: the field's
// value around the write (an address as an integer), or a made node's value as after.
using Hook = void (*)(What what, const void* where, std::intptr_t before, std::intptr_t after,
                      const char* file, int line) noexcept;
inline Hook hook = nullptr;

// Where a list keeps its ends and its length, so that an observer can tell them from other writes.
struct ListFields {
    const void* length;
    const void* first;
    const void* last;
};

template <class T> std::intptr_t asInteger(T value) noexcept {
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<std::intptr_t>(value); // NOLINT(*-reinterpret-cast)
    else
        return static_cast<std::intptr_t>(value);
}

inline void tell(What what, const void* where, std::intptr_t before, std::intptr_t after,
                 const char* file, int line) noexcept {
    if (hook != nullptr)
        hook(what, where, before, after, file, line);
}

// Each write of a field tells its old value and its new one.
template <class T> void wrote(T& field, T value, const char* file, int line) noexcept {
    const T before = std::exchange(field, value);
    tell(std::is_pointer_v<T> ? What::wroteLink : What::wroteValue, &field, asInteger(before),
         asInteger(value), file, line);
}

// A field about to be written, by =, += or -=.
template <class T> class Written {
public:
    Written(T& target, const char* where, int at) noexcept
        : field { &target }
        , file { where }
        , line { at } {}

    Written& operator=(T value) noexcept {
        wrote(*field, value, file, line);
        return *this;
    }
    Written& operator+=(T step) noexcept { return *this = *field + step; }
    Written& operator-=(T step) noexcept { return *this = *field - step; }

private:
    T* field;
    const char* file;
    int line;
};

template <class T> void swapped(T& a, T& b, const char* file, int line) noexcept {
    const T was = a;
    wrote(a, T { b }, file, line);
    wrote(b, was, file, line);
}

template <class T, class U> T exchanged(T& field, U&& value, const char* file, int line) noexcept {
    const T was = field;
    wrote(field, static_cast<T>(std::forward<U>(value)), file, line);
    return was;
}

template <class N> N* made(N* node, const char* file, int line) noexcept {
    tell(What::made, node, 0, node->data, file, line);
    return node;
}

template <class N> void freed(N* node, const char* file, int line) noexcept {
    tell(What::freed, node, 0, 0, file, line);
    delete node;
}

template <class N> N* reached(N* node, const char* file, int line) noexcept {
    if (node != nullptr)
        tell(What::reached, node, 0, 0, file, line);
    return node;
}

} // namespace dll::observe

// NOLINTBEGIN(cppcoreguidelines-macro-usage)
#define DLL_WRITE(field) ::dll::observe::Written(field, __FILE__, __LINE__)
#define DLL_SWAP(a, b) ::dll::observe::swapped(a, b, __FILE__, __LINE__)
#define DLL_EXCHANGE(field, value) ::dll::observe::exchanged(field, value, __FILE__, __LINE__)
#define DLL_MADE(node) ::dll::observe::made(node, __FILE__, __LINE__)
#define DLL_FREE(node) ::dll::observe::freed(node, __FILE__, __LINE__)
#define DLL_REACH(node) ::dll::observe::reached(node, __FILE__, __LINE__)
// NOLINTEND(cppcoreguidelines-macro-usage)
#else
// NOLINTBEGIN(cppcoreguidelines-macro-usage,bugprone-macro-parentheses)
#define DLL_WRITE(field) (field)
#define DLL_SWAP(a, b) std::swap(a, b)
#define DLL_EXCHANGE(field, value) std::exchange(field, value)
#define DLL_MADE(node) (node)
#define DLL_FREE(node) delete node
#define DLL_REACH(node) (node)
// NOLINTEND(cppcoreguidelines-macro-usage,bugprone-macro-parentheses)
#endif

#endif
