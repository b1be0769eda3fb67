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
//
// And, for a reader following a member: its calls, the variables it walks with, its tests.
//
//   DLL_FRAME();                   at a member's top: its frame, told now and as it returns
//   f(Node* head DLL_CALLER)       a helper's last parameter: the line it is called from...
//   DLL_CALLED();                  ...told with its frame, at its top
//   DLL_SEE(prev, next);           one or two variables' values
//   DLL_LOCAL(i, 0)                a variable's new value (a walk's node: DLL_WALK)
//   DLL_WALK(node, node->nextNode) the walk's variable, and the node it steps onto
//   DLL_DECIDE(node != nullptr)    a test, and which way it went
//   DLL_COMPARE(a, !=, b)          a test of two ints by an operator, or...
//   DLL_COMPARE_BY(comp, a, b)     ...by a caller's predicate
#ifndef DOUBLE_ENDED_LINKED_LIST_OBSERVE_HPP
#define DOUBLE_ENDED_LINKED_LIST_OBSERVE_HPP

#include <utility>

#if defined(DLL_OBSERVE)
#include <cstdint>
#include <type_traits>

namespace dll::observe {

enum class What : unsigned char {
    made,
    freed,
    reached,
    wroteValue,
    wroteLink,
    called,
    returned,
    local,
    decided
};

// where: the node made, freed or reached, or the field written. before and after: the field's
// value around the write (an address as an integer), or a made node's value as after.
// called and returned: where is the function's name; before, for called, the line it was called
// from (0 when not known). local: where is a Local. decided: where is a Decision. reached, from
// a walk that names its variable: before is the name (a const char*, as an integer), which then
// holds the node reached; else 0.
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

// A variable's name and value: a node's address (or null) when pointer, else an int.
struct Local {
    const char* name;
    bool pointer;
    std::intptr_t value;
};

// A test's text and outcome, and the two ints it compared when compared.
struct Decision {
    const char* test;
    bool outcome;
    bool compared;
    int left;
    int right;
};

// A function's frame while it runs: told as it begins, and as it ends, however it ends.
class Frame {
public:
    Frame(const char* function, int from, const char* file, int line) noexcept
        : name { function }
        , where { file }
        , at { line } {
        tell(What::called, name, from, 0, where, at);
    }
    ~Frame() { tell(What::returned, name, 0, 0, where, at); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    Frame(Frame&&) = delete;
    Frame& operator=(Frame&&) = delete;

private:
    const char* name;
    const char* where;
    int at;
};

template <class T> T local(const char* name, T value, const char* file, int line) noexcept {
    const Local told { name, std::is_pointer_v<T>, asInteger(value) };
    tell(What::local, &told, 0, 0, file, line);
    return value;
}

// The variable and the node it reaches, in one event; past an end, the variable alone.
template <class N> N* walked(const char* name, N* node, const char* file, int line) noexcept {
    if (node != nullptr)
        tell(What::reached, node, asInteger(name), 0, file, line);
    else
        local(name, node, file, line);
    return node;
}

inline bool decided(const char* test, bool outcome, const char* file, int line) noexcept {
    const Decision told { test, outcome, false, 0, 0 };
    tell(What::decided, &told, 0, 0, file, line);
    return outcome;
}

inline bool compared(const char* test, bool outcome, int left, int right, const char* file,
                     int line) noexcept {
    const Decision told { test, outcome, true, left, right };
    tell(What::decided, &told, 0, 0, file, line);
    return outcome;
}

// The predicate sees the very ints, not copies, as it would without the observation.
template <class Pred, class A, class B>
bool comparedBy(const char* test, Pred& pred, A& left, B& right, const char* file, int line) {
    const bool outcome = pred(left, right);
    return compared(test, outcome, left, right, file, line);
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
#define DLL_FRAME()                                                                                \
    const ::dll::observe::Frame dllFrame(static_cast<const char*>(__func__), 0, __FILE__, __LINE__)
#define DLL_CALLER , int dllCalledFrom = __builtin_LINE()
#define DLL_CALLED()                                                                               \
    const ::dll::observe::Frame dllFrame(static_cast<const char*>(__func__), dllCalledFrom,        \
                                         __FILE__, __LINE__)
#define DLL_SEE_ONE(a) ::dll::observe::local(#a, a, __FILE__, __LINE__)
#define DLL_SEE_TWO(a, b) (DLL_SEE_ONE(a), DLL_SEE_ONE(b))
#define DLL_SEE_PICK(a, b, picked, ...) picked
#define DLL_SEE(...)                                                                               \
    static_cast<void>(DLL_SEE_PICK(__VA_ARGS__, DLL_SEE_TWO, DLL_SEE_ONE, )(__VA_ARGS__))
#define DLL_LOCAL(name, value) ::dll::observe::local(#name, value, __FILE__, __LINE__)
#define DLL_WALK(name, node) ::dll::observe::walked(#name, node, __FILE__, __LINE__)
#define DLL_DECIDE(test) ::dll::observe::decided(#test, test, __FILE__, __LINE__)
#define DLL_COMPARE(left, op, right)                                                               \
    ::dll::observe::compared(#left " " #op " " #right, (left)op(right), left, right, __FILE__,     \
                             __LINE__)
#define DLL_COMPARE_BY(pred, left, right)                                                          \
    ::dll::observe::comparedBy(#pred "(" #left ", " #right ")", pred, left, right, __FILE__,       \
                               __LINE__)
// NOLINTEND(cppcoreguidelines-macro-usage)
#else
// NOLINTBEGIN(cppcoreguidelines-macro-usage,bugprone-macro-parentheses)
#define DLL_WRITE(field) (field)
#define DLL_SWAP(a, b) std::swap(a, b)
#define DLL_EXCHANGE(field, value) std::exchange(field, value)
#define DLL_MADE(node) (node)
#define DLL_FREE(node) delete node
#define DLL_REACH(node) (node)
#define DLL_FRAME() static_cast<void>(0)
#define DLL_CALLER
#define DLL_CALLED() static_cast<void>(0)
#define DLL_SEE(...) static_cast<void>(0)
#define DLL_LOCAL(name, value) (value)
#define DLL_WALK(name, node) (node)
#define DLL_DECIDE(test) (test)
#define DLL_COMPARE(left, op, right) ((left)op(right))
#define DLL_COMPARE_BY(pred, left, right) pred(left, right)
// NOLINTEND(cppcoreguidelines-macro-usage,bugprone-macro-parentheses)
#endif

#endif
