// Observation points: every write of a node's data or links and of a list's first, last or
// length, every node made or freed, every step of a walk, every test a member makes and the
// sort of sort's entries go through one of these macros. Without DLL_OBSERVE each is exactly the
// code it wraps. With it, each also tells dll::observe::hook, when one is installed, what it did
// and the file and line it stands on; and every function that holds a frame keeps it, with the
// variables it watches, where an observer reads them from memory at any event, as a debugger
// does. The page's module records a member's work that way. Included by DoubleEndedLinkedList.hpp,
// which is the header to include.
//
//   DLL_WRITE(field) = value;       also += and -=
//   DLL_SWAP(a, b)                  std::swap of two fields
//   DLL_EXCHANGE(field, value)      std::exchange
//   DLL_MADE(new Node { value })    a node just made
//   DLL_FREE(node);                 delete node
//   DLL_REACH(node)                 a node a walk steps onto (null, past an end, is not told)
//   DLL_DECIDE(index < 0)           a test, and which way it went; a comparison's two sides too
//   DLL_TOLD(std::less<> {})        a predicate that tells a test by it the two values it was asked
//
//   DLL_FRAME(head, tail);          at a function's top: its frame, watching its parameters
//   f(Node* head DLL_CALLER)        the line a helper is called from, for its frame...
//   f(DLL_CALLER_ONLY)              ...when it takes no other parameter; and where a function
//                                   declared so is defined, DLL_CALLER_PARAM and
//                                   DLL_CALLER_ONLY_PARAM, which give no default
//   DLL_VAR(Node*, node) = last;    a variable, watched from its declaration to its scope's end
//
//   DLL_CELL(entry, origin) = ...;  a cell of sort's entries written, naming a node from origin
//   DLL_SORTED(entries)             the entries a sort is handed, told sorted once it returns
#ifndef DOUBLE_ENDED_LINKED_LIST_OBSERVE_HPP
#define DOUBLE_ENDED_LINKED_LIST_OBSERVE_HPP

#include <utility>

namespace dll::observe {
// The predicate a member was handed, as it dispatches on it: the one DLL_TOLD wraps.
template <class Pred> struct Untold { using type = Pred; };
template <class Pred> using UntoldOf = typename Untold<Pred>::type;
} // namespace dll::observe

#if defined(DLL_OBSERVE)
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>

namespace dll::observe {

// What a step is. called and returned are a frame's, and no step.
enum class What : unsigned char { made, freed, reached, wrote, decided, sorted, called, returned };

// A test's text and outcome, and, when it compared two values, both sides (an address as an
// integer when pointers).
struct Decision {
    const char* test;
    bool outcome;
    bool compared;
    bool pointers;
    std::intptr_t left;
    std::intptr_t right;
};

// A cell of sort's entries, and the node it names: the header's own reading of an entry.
using NodeOfCell = const void* (*)(std::uintptr_t origin, const void* cell) noexcept;
struct Cells {
    std::uintptr_t origin;
    NodeOfCell nodeOf;
    std::size_t size; // of a cell
};

// where: the node made, freed or reached, the field or cell written, the first of the cells
// sorted, or the frame called or returned. before and after: a field's value around its write
// (an address as an integer when link), or a made node's value as after, or the node a cell
// written names as after.
struct Event {
    What what;
    const void* where;
    std::intptr_t before;
    std::intptr_t after;
    bool link;
    const Decision* decision; // decided
    const Cells* cells;       // a cell written, and sorted
    const char* file;
    int line;
};

using Hook = void (*)(const Event& event) noexcept;
inline Hook hook = nullptr;
// Told each frame as it begins and as it ends, apart from the steps: an observer that reads the
// frames as they stand at each step needs none of it.
class Frame;
using FrameHook = void (*)(const Frame& frame, bool begun) noexcept;
inline FrameHook frameHook = nullptr;

// Where a list keeps its ends and its length, so that an observer can tell them from other writes.
struct ListFields {
    const void* length;
    const void* first;
    const void* last;
};

template <class T> std::intptr_t asInteger(T value) noexcept {
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<std::intptr_t>(value); // NOLINT(*-reinterpret-cast)
    else if constexpr (std::is_null_pointer_v<T>)
        return 0;
    else
        return static_cast<std::intptr_t>(value);
}

// A variable a frame shows: its name (not terminated: a parameter's is part of a list), where
// it lives, and how its value is read there.
struct Watch {
    const char* name;
    std::size_t length;
    bool pointer;
    const void* address;
    std::intptr_t (*read)(const void* address) noexcept;
    Watch* older;
    // An observer's note, 0 as the watch begins: what the frames stand as with it the newest.
    std::uint32_t mark;
};

template <class T> std::intptr_t readAs(const void* address) noexcept {
    return asInteger(*static_cast<const T*>(address));
}

// A function's frame while it runs: the innermost of a chain, each holding its caller, the
// line it was called from, the line it now stands on, and the variables it watches, newest
// first. Its parameters (at most four) are watched from the start.
class Frame {
public:
    template <class... Parameters>
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): parameters, up to count, below
    Frame(const char* function, int from, const char* file, int line, const char* names,
          std::tuple<Parameters&...> watched) noexcept
        : name { function }
        , where { file }
        , declared { line }
        , at { line }
        , calledFrom { from }
        , caller { innermost } {
        static_assert(sizeof...(Parameters) <= maxParameters);
        if (caller != nullptr && from != 0)
            caller->at = from;
        std::apply([&](auto&... each) { (watchParameter(names, each), ...); }, watched);
        innermost = this;
        ++changes;
        if (frameHook != nullptr)
            frameHook(*this, true);
    }
    ~Frame() {
        if (frameHook != nullptr)
            frameHook(*this, false);
        innermost = caller;
        ++changes;
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    Frame(Frame&&) = delete;
    Frame& operator=(Frame&&) = delete;

    static constexpr std::size_t maxParameters = 4;
    // The innermost frame, and a count that moves whenever a frame or a variable comes or goes.
    static inline Frame* innermost = nullptr;
    static inline unsigned long changes = 0;

    const char* name;
    const char* where;
    int declared;
    int at;
    int calledFrom;
    Frame* caller;
    Watch* watches { nullptr };
    std::uint32_t mark { 0 }; // as a watch's, with none of its own yet

private:
    template <class T> void watchParameter(const char*& names, T& parameter) noexcept {
        while (*names == ',' || *names == ' ')
            ++names;
        const std::size_t length = std::strcspn(names, ", ");
        Watch& watch = parameters.at(count++);
        watch = { names, length, std::is_pointer_v<T>, &parameter, &readAs<T>, watches, 0 };
        watches = &watch;
        names += length;
    }

    // Only the first count are set, as the frame begins.
    std::array<Watch, maxParameters> parameters; // NOLINT(cppcoreguidelines-pro-type-member-init)
    std::size_t count { 0 };
};

#if defined(DLL_OBSERVE_DIRECT)
// An observer compiled with the list, which the includer defines: while direct is on (and hook
// set), told each step by a plain call in hook's place, which the page's module measured a tenth
// faster than the call through a pointer.
void observed(const Event& event) noexcept;
inline bool direct = false;
#endif

// The innermost frame's line is only read by an observer, so it is kept only while one listens.
inline void tell(const Event& event) noexcept {
    if (hook == nullptr)
        return;
    if (Frame::innermost != nullptr)
        Frame::innermost->at = event.line;
#if defined(DLL_OBSERVE_DIRECT)
    if (direct) {
        observed(event);
        return;
    }
#endif
    hook(event);
}

template <class N> void reached(N* node, const char* file, int line) noexcept {
    if (node != nullptr)
        tell({ What::reached, node, 0, 0, false, nullptr, nullptr, file, line });
}

// A node a walk steps onto, told as it is taken: by a watched variable once it holds it.
template <class N> struct Reach {
    N* node;
    const char* file;
    int line;

    // NOLINTNEXTLINE(google-explicit-constructor,hicpp-explicit-conversions)
    operator N*() const noexcept {
        reached(node, file, line);
        return node;
    }
};
template <class N> Reach<N> reach(N* node, const char* file, int line) noexcept {
    return { node, file, line };
}

// A variable's name and first value, on the way to the variable (see DLL_VAR).
template <class T> struct Named {
    const char* name;
    std::size_t length;
    int line;
    T value;
    const char* reachedIn; // the file of a reach to tell once the variable holds it, or null
    int reachedAt;
};
// DLL_VAR's `= value`, which hands the name and the value on together.
template <class T> struct Declare {
    const char* name;
    std::size_t length;
    int line;
    // NOLINTNEXTLINE(cppcoreguidelines-c-copy-assignment-signature,misc-unconventional-assign-operator)
    Named<T> operator=(T value) const noexcept { return { name, length, line, value, nullptr, 0 }; }
    template <class N>
    // NOLINTNEXTLINE(cppcoreguidelines-c-copy-assignment-signature,misc-unconventional-assign-operator)
    Named<T> operator=(Reach<N> taken) const noexcept {
        return { name, length, line, taken.node, taken.file, taken.line };
    }
};
template <class T> Declare<T> declare(const char* name, std::size_t length, int line) noexcept {
    return { name, length, line };
}

// A variable watched by the innermost frame while it is in scope: it reads as the T it holds.
template <class T> class Watched {
public:
    // NOLINTNEXTLINE(google-explicit-constructor,hicpp-explicit-conversions)
    Watched(Named<T> named) noexcept // cppcheck-suppress noExplicitConstructor
        : value { named.value }
        , frame { Frame::innermost }
        , watch { named.name, named.length, std::is_pointer_v<T>,
                  &value,     &readAs<T>,   frame != nullptr ? frame->watches : nullptr,
                  0 } {
        if (frame != nullptr)
            frame->watches = &watch;
        ++Frame::changes;
        if constexpr (std::is_pointer_v<T>) {
            if (named.reachedIn != nullptr)
                reached(value, named.reachedIn, named.reachedAt);
        }
    }
    ~Watched() {
        if (frame != nullptr)
            frame->watches = watch.older;
        ++Frame::changes;
    }
    Watched(const Watched&) = delete;
    Watched(Watched&&) = delete;
    Watched& operator=(Watched&&) = delete;
    // Another variable's value; each keeps its own watch.
    // NOLINTNEXTLINE(cert-oop54-cpp,bugprone-unhandled-self-assignment)
    Watched& operator=(const Watched& other) noexcept { // cppcheck-suppress operatorEqVarError
        value = other.value;
        return *this;
    }

    Watched& operator=(T next) noexcept {
        value = next;
        return *this;
    }
    template <class N> Watched& operator=(Reach<N> taken) noexcept {
        value = taken.node;
        reached(value, taken.file, taken.line);
        return *this;
    }
    Watched& operator++() noexcept {
        ++value;
        return *this;
    }
    // NOLINTNEXTLINE(google-explicit-constructor,hicpp-explicit-conversions)
    operator std::remove_const_t<T>() const noexcept { return value; }
    std::remove_const_t<T> operator->() const noexcept { return value; }

private:
    T value;
    Frame* frame;
    Watch watch;
};

// The two sides of a test, taken as test frameworks take them: Decompose {} ->* a < b is
// (Decompose {} ->* a) < b, since ->* binds tighter than any comparison.
template <class T> struct Plain { using type = T; };
template <class T> struct Plain<Watched<T>> { using type = T; };
template <class T>
using PlainOf = typename Plain<std::remove_cv_t<std::remove_reference_t<T>>>::type;

template <class L, class R> struct Compared {
    bool outcome;
    L left;
    R right;
};
template <class L> struct Left {
    L left;
    template <class R> Compared<L, PlainOf<R>> operator==(const R& right) const {
        return { left == right, left, right };
    }
    template <class R> Compared<L, PlainOf<R>> operator!=(const R& right) const {
        return { left != right, left, right };
    }
    template <class R> Compared<L, PlainOf<R>> operator<(const R& right) const {
        return { left < right, left, right };
    }
    template <class R> Compared<L, PlainOf<R>> operator<=(const R& right) const {
        return { left <= right, left, right };
    }
    template <class R> Compared<L, PlainOf<R>> operator>(const R& right) const {
        return { left > right, left, right };
    }
    template <class R> Compared<L, PlainOf<R>> operator>=(const R& right) const {
        return { left >= right, left, right };
    }
};
// The two values a told predicate was last asked about, which a test by it shows as its sides.
// Decompose is made before its test runs, so it forgets those of any earlier call.
struct Asked {
    bool fresh;
    std::intptr_t left;
    std::intptr_t right;
};
inline Asked asked {};

template <class Pred> struct Told {
    Pred pred;
    template <class A, class B> bool operator()(const A& left, const B& right) const {
        const bool holds = pred(left, right);
        asked = { true, asInteger(left), asInteger(right) };
        return holds;
    }
};
template <class Pred> struct Untold<Told<Pred>> { using type = Pred; };

struct Decompose {
    Decompose() noexcept { asked.fresh = false; }
    template <class T> Left<PlainOf<T>> operator->*(const T& left) const { return { left }; }
};

inline bool decided(const Decision& decision, const char* file, int line) noexcept {
    tell({ What::decided, nullptr, 0, 0, false, &decision, nullptr, file, line });
    return decision.outcome;
}
template <class L> bool decide(const Left<L>& test, const char* text, const char* file, int line) {
    const bool outcome = static_cast<bool>(test.left);
    if (asked.fresh)
        return decided({ text, outcome, true, false, asked.left, asked.right }, file, line);
    return decided({ text, outcome, false, false, 0, 0 }, file, line);
}
template <class L, class R>
bool decide(const Compared<L, R>& test, const char* text, const char* file, int line) {
    const bool pointers = std::is_pointer_v<L> || std::is_pointer_v<R>;
    return decided(
        { text, test.outcome, true, pointers, asInteger(test.left), asInteger(test.right) }, file,
        line);
}

// Each write of a field tells its old value and its new one.
template <class T> void wrote(T& field, T value, const char* file, int line) noexcept {
    const T before = std::exchange(field, value);
    tell({ What::wrote, &field, asInteger(before), asInteger(value), std::is_pointer_v<T>, nullptr,
           nullptr, file, line });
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

// A cell of sort's entries about to be written.
template <class Entry> class Cell {
public:
    Cell(Entry& target, std::uintptr_t origin, NodeOfCell nodeOf, const char* where,
         int at) noexcept
        : cell { &target }
        , cells { origin, nodeOf, sizeof(Entry) }
        , file { where }
        , line { at } {}

    Cell& operator=(const Entry& value) noexcept {
        *cell = value;
        tell({ What::wrote, cell, 0, asInteger(cells.nodeOf(cells.origin, cell)), false, nullptr,
               &cells, file, line });
        return *this;
    }

private:
    Entry* cell;
    Cells cells;
    const char* file;
    int line;
};

// The entries handed to a sort, as the sort has them: told sorted, from where they then start
// (a pointer the sort may move), once the sort returns.
template <class P> class Sorting {
public:
    Sorting(P&& entries, const char* where, int at) noexcept
        : cells { std::forward<P>(entries) }
        , file { where }
        , line { at } {}
    ~Sorting() { tell({ What::sorted, cells, 0, 0, false, nullptr, nullptr, file, line }); }
    Sorting(const Sorting&) = delete;
    Sorting& operator=(const Sorting&) = delete;
    Sorting(Sorting&&) = delete;
    Sorting& operator=(Sorting&&) = delete;

    [[nodiscard]] P&& handed() const noexcept { return std::forward<P>(cells); }

private:
    P&& cells;
    const char* file;
    int line;
};

template <class N> N* made(N* node, const char* file, int line) noexcept {
    tell({ What::made, node, 0, node->data, false, nullptr, nullptr, file, line });
    return node;
}

template <class N> void freed(N* node, const char* file, int line) noexcept {
    tell({ What::freed, node, 0, 0, false, nullptr, nullptr, file, line });
    delete node;
}

// The line a function is called from, as its last parameter. A type of its own, which no int
// converts to, so that the parameter takes no argument meant for another overload: insert(pos,
// 3, 8) is no insert(pos, 3) called from line 8.
struct CallLine {
    explicit constexpr CallLine(int at) noexcept
        : line { at } {}
    int line;
};

// A frame's line of call; where the function takes no DLL_CALLER, none.
constexpr int lineOf(CallLine called) noexcept {
    return called.line;
}
constexpr int lineOf(int (* /*none*/)() noexcept) noexcept {
    return 0;
}

} // namespace dll::observe

namespace dll {
// What DLL_FRAME finds as the line of call in a function that takes none.
constexpr int dllCalledFrom() noexcept {
    return 0;
}
} // namespace dll

// NOLINTBEGIN(cppcoreguidelines-macro-usage)
#define DLL_WRITE(field) ::dll::observe::Written(field, __FILE__, __LINE__)
#define DLL_SWAP(a, b) ::dll::observe::swapped(a, b, __FILE__, __LINE__)
#define DLL_EXCHANGE(field, value) ::dll::observe::exchanged(field, value, __FILE__, __LINE__)
#define DLL_MADE(node) ::dll::observe::made(node, __FILE__, __LINE__)
#define DLL_FREE(node) ::dll::observe::freed(node, __FILE__, __LINE__)
#define DLL_REACH(node) ::dll::observe::reach(node, __FILE__, __LINE__)
#define DLL_DECIDE(test)                                                                           \
    ::dll::observe::decide(::dll::observe::Decompose {}->*test, #test, __FILE__, __LINE__)
#define DLL_FRAME(...)                                                                             \
    ::dll::observe::Frame dllFrame(static_cast<const char*>(__func__),                             \
                                   ::dll::observe::lineOf(dllCalledFrom), __FILE__, __LINE__,      \
                                   #__VA_ARGS__, std::tie(__VA_ARGS__))
#define DLL_CALLER                                                                                 \
    , ::dll::observe::CallLine dllCalledFrom = ::dll::observe::CallLine(__builtin_LINE())
#define DLL_CALLER_ONLY                                                                            \
    ::dll::observe::CallLine dllCalledFrom = ::dll::observe::CallLine(__builtin_LINE())
#define DLL_CALLER_PARAM , ::dll::observe::CallLine dllCalledFrom
#define DLL_CALLER_ONLY_PARAM ::dll::observe::CallLine dllCalledFrom
#define DLL_VAR(type, name)                                                                        \
    ::dll::observe::Watched<type> name =                                                           \
        ::dll::observe::declare<type>(#name, sizeof(#name) - 1, __LINE__)
#define DLL_CELL(entry, origin)                                                                    \
    ::dll::observe::Cell(entry, origin, &observedNode, __FILE__, __LINE__)
#define DLL_SORTED(cells)                                                                          \
    ::dll::observe::Sorting<decltype((cells))>(cells, __FILE__, __LINE__).handed()
#define DLL_TOLD(pred)                                                                             \
    ::dll::observe::Told<decltype(pred)> {                                                         \
        pred                                                                                       \
    }
// NOLINTEND(cppcoreguidelines-macro-usage)
#else
// NOLINTBEGIN(cppcoreguidelines-macro-usage,bugprone-macro-parentheses)
#define DLL_WRITE(field) (field)
#define DLL_SWAP(a, b) std::swap(a, b)
#define DLL_EXCHANGE(field, value) std::exchange(field, value)
#define DLL_MADE(node) (node)
#define DLL_FREE(node) delete node
#define DLL_REACH(node) (node)
#define DLL_DECIDE(test) (test)
#define DLL_FRAME(...) static_cast<void>(0)
#define DLL_CALLER
#define DLL_CALLER_ONLY
#define DLL_CALLER_PARAM
#define DLL_CALLER_ONLY_PARAM
#define DLL_VAR(type, name) type name
#define DLL_CELL(entry, origin) (entry)
#define DLL_SORTED(cells) (cells)
#define DLL_TOLD(pred) (pred)
// NOLINTEND(cppcoreguidelines-macro-usage,bugprone-macro-parentheses)
#endif

#endif
