// A member's work, step by step, as the header's observation points tell it (built with
// DLL_OBSERVE): each step one record made in C++ as the member runs, with the frames and their
// variables read from memory, and the whole written out as the page's trace, in JSON. Shared by
// the page's module and the program a learner's own member is built into. wasm32 only: a
// node's place and an address are four bytes.
#ifndef PAGE_RECORDING_HPP
#define PAGE_RECORDING_HPP

#include "DoubleEndedLinkedList.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#if !defined(DLL_OBSERVE)
#error "a recording hears the header's observation points: build with DLL_OBSERVE"
#endif

namespace trace {

inline std::uint32_t addressOf(const void* where) {
    // A wasm32 address: the page shows it and keys each node's box by it.
    // NOLINTNEXTLINE(*-reinterpret-cast)
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(where));
}

// The stack as it stands while a member runs: a write there is to a member's own working state.
struct StackRange {
    std::uintptr_t end;  // its lowest address
    std::uintptr_t base; // one past its highest
    [[nodiscard]] bool holds(std::uintptr_t where) const noexcept {
        return where >= end && where < base;
    }
};

// What a step is, and the fields a write lands in: the one definition, which the page reads from
// the module (see traceNames) and every record below names.
constexpr const char* stepKinds[] = { "made", "freed", "reached", "wrote", "decided", "sorted" };
enum Field : std::int32_t { noField = -1, data, next, prev, length, first, last, cell };
constexpr const char* fieldNames[] = { "data", "next", "prev", "length", "first", "last", "cell" };
static_assert(std::size(stepKinds) == static_cast<std::size_t>(dll::observe::What::sorted) + 1);

// Where a write landed. A node's fields are told apart by their type and their place: the heap
// gives each node an address aligned to 8, so nextNode lies at 4 past it and prevNode at 8 (a
// multiple of 8 again, as data's place is, but a link). A write on the stack is to a member's
// own working state (the ends of a chain it builds, its sort's chains), which no drawing holds;
// but a cell of sort's entries is one, wherever the entries lie.
struct Place {
    std::uint32_t target; // the node, or the list (0 for A, 1 for B)
    Field field;
};
static_assert(offsetof(Node, data) == 0 && offsetof(Node, nextNode) == 4 &&
              offsetof(Node, prevNode) == 8 && __STDCPP_DEFAULT_NEW_ALIGNMENT__ % 8 == 0);
inline Place placeOf(const void* at, bool link, bool isCell, const DLL* const (&lists)[2],
                     StackRange stack) {
    const std::uint32_t where = addressOf(at);
    if (isCell)
        return { 0, cell };
    for (std::uint32_t which = 0; which < 2; ++which) {
        const dll::observe::ListFields fields = lists[which]->observedFields();
        if (at == fields.length)
            return { which, length };
        if (at == fields.first)
            return { which, first };
        if (at == fields.last)
            return { which, last };
    }
    if (stack.holds(where))
        return { 0, noField };
    if (!link)
        return { where - offsetof(Node, data), data };
    return where % 8 == 4 ? Place { where - 4, next } : Place { where - 8, prev };
}

// The last member's steps, each one record made as it happens: the event, the line that made
// it, and the frames as they stand then, each with its line and its variables' values, read
// from memory. Up to a bound: past it the member still runs and is counted, but nothing of it
// is kept, and the page shows it before and after only. Frames and the variables in scope
// change far less often than steps happen, so each arrangement of them (a layout) is kept once,
// when a step first finds it, and a step keeps only its values. Every store is made once, with
// the session: nothing allocates while a member runs, so that recording, and handing the trace
// over, leave the nodes' addresses as a run without them would.
class Recording {
public:
    static constexpr std::size_t bound = 20000;
    static constexpr std::size_t maxDepth = 32;
    static constexpr std::size_t maxVariables = 32; // of a frame

    // A step in seven words, since a member makes thousands: the rare kinds keep what they
    // add in the words the common ones use. A decision's test is in where, its two sides in
    // before and after; a cell's index is in before, the node it names in after; the entries'
    // sort keeps where its cells start in before (those before it, then those after), and how
    // many there are in after.
    struct Step {
        enum Flag : std::uint8_t { link = 1, isCell = 2, outcome = 4, compared = 8, pointers = 16 };
        dll::observe::What what;
        std::uint8_t flags;
        std::uint16_t line;
        const void* where;
        std::intptr_t before;
        std::intptr_t after;
        const char* file;
        std::uint32_t layout;
        std::uint32_t values; // where its variables' values start

        [[nodiscard]] bool has(Flag flag) const noexcept { return (flags & flag) != 0; }
        [[nodiscard]] const char* test() const noexcept { return static_cast<const char*>(where); }
        [[nodiscard]] std::int32_t index() const noexcept {
            return static_cast<std::int32_t>(before);
        }
        [[nodiscard]] std::uint32_t cells() const noexcept {
            return static_cast<std::uint32_t>(before);
        }
        [[nodiscard]] std::uint32_t cellCount() const noexcept {
            return static_cast<std::uint32_t>(after);
        }
    };
    static_assert(offsetof(Step, what) == 0 && offsetof(Step, flags) == 1 &&
                  offsetof(Step, line) == 2 && sizeof(dll::observe::What) == 1);
    struct Variable {
        const char* name;
        std::size_t length;
        bool pointer;
    };
    struct LayoutFrame {
        const char* function;
        const char* file;
        int line;                // for all but the innermost, the line of its call of the next
        std::uint32_t variables; // where its variables start
        std::uint32_t variableCount;
    };
    struct Layout {
        std::uint32_t frames;
        std::uint32_t frameCount;
        std::uint32_t variables;     // where the first of its frames' variables is
        std::uint32_t variableCount; // of all its frames
    };
    struct Facts {
        std::size_t made, freed, written, unchanged;
    };

    Recording() {
        steps.resize(bound);
        layouts.resize(bound);
        frames.resize(8 * bound);
        variables.resize(16 * bound);
        places.resize(16 * bound);
        values.resize(16 * bound);
        valueRoom = values.size();
        arrangements.resize(4 * bound);
        cellPool.resize(4 * bound);
    }

    // One recording listens at a time: the session's, while a member runs.
    void start(const DLL* a, const DLL* b, StackRange stackNow) noexcept {
        lists[0] = a;
        lists[1] = b;
        steps_ = 0;
        stack = stackNow;
        dropped = {};
        kept = layoutCount = frameCount = variableCount = valueCount = cellCount = 0;
        // The arrangements are this member's, and so are the marks, since it starts outside
        // every frame: each it marks begins after this.
        ++epoch;
        arrangements[1] = 0;
        arrangementCount = 1;
        now = { UINT32_MAX, 0, 0, 0 }; // no arrangement's
        seenChanges = dll::observe::Frame::changes - 1;
        full = false;
        gathered = 0;
        cellStart = nullptr;
        cellNext = nullptr;
        listening = this;
        counting = countOnly;
#if defined(DLL_OBSERVE_DIRECT)
        dll::observe::direct = on;
#endif
        dll::observe::hook = on ? &Recording::hear : nullptr;
    }
    static void stop() noexcept {
#if defined(DLL_OBSERVE_DIRECT)
        dll::observe::direct = false;
#endif
        dll::observe::hook = nullptr;
        listening = nullptr;
    }
    void setOn(bool recording) noexcept {
        on = recording;
    }
    // Counting only: each step is counted, by the rule that keeps one, and nothing of it is kept,
    // so that a member nobody steps through costs little more than the member.
    void setCounting(bool only) noexcept {
        countOnly = only;
    }
    // Called at each step kept, as it is kept: the tests' plain reading of the frames.
    void setPrinter(void (*print)(void*), void* of) noexcept {
        printer = print;
        printerOf = of;
    }

    [[nodiscard]] bool over() const noexcept {
        return steps_ > bound || full;
    }
    [[nodiscard]] std::size_t size() const noexcept {
        return steps_;
    }
    [[nodiscard]] std::size_t stepsKept() const noexcept {
        return over() ? 0 : kept;
    }
    [[nodiscard]] const Step& step(std::size_t at) const noexcept {
        return steps[at];
    }
    [[nodiscard]] const Layout& layout(std::uint32_t at) const noexcept {
        return layouts[at];
    }
    [[nodiscard]] const LayoutFrame& frame(std::uint32_t at) const noexcept {
        return frames[at];
    }
    [[nodiscard]] const Variable& variable(std::uint32_t at) const noexcept {
        return variables[at];
    }
    [[nodiscard]] std::intptr_t value(std::uint32_t at) const noexcept {
        return values[at];
    }
    [[nodiscard]] std::uint32_t cellAt(std::uint32_t at) const noexcept {
        return cellPool[at];
    }
    // Over the whole member: the steps kept, and those past the bound.
    [[nodiscard]] Facts totals() const noexcept {
        Facts all = dropped;
        for (std::size_t at = 0; at < kept; ++at) {
            const Step& step = steps[at];
            if (step.what != dll::observe::What::decided)
                count(all, step.what, step.where, step.has(Step::link), step.has(Step::isCell),
                      step.before, step.after);
        }
        return all;
    }
    [[nodiscard]] Place placeOf(const Step& step) const noexcept {
        return trace::placeOf(step.where, step.has(Step::link), step.has(Step::isCell), lists,
                              stack);
    }

    // The hook start() installs; an observer of its own that also records calls it.
    static void hear(const dll::observe::Event& event) noexcept {
        using dll::observe::What;
        if (event.what == What::called || event.what == What::returned)
            return; // the frames are read as they stand at each step
        if (counting) {
            if (!listening->working(event))
                ++listening->steps_;
            return;
        }
        listening->record(event);
    }

private:
    // What a step adds to the facts.
    [[gnu::noinline]] void count(Facts& into, dll::observe::What what, const void* where, bool link,
                                 bool isCell, std::intptr_t before,
                                 std::intptr_t after) const noexcept {
        using dll::observe::What;
        if (what == What::made)
            ++into.made;
        else if (what == What::freed)
            ++into.freed;
        else if (what == What::wrote &&
                 trace::placeOf(where, link, isCell, lists, stack).field != cell)
            ++(before == after ? into.unchanged : into.written);
    }

    // As little as can be done as the member runs: the step's own words and its variables'
    // values, which change after it; what it wrote to is told apart when the trace is made.
    [[gnu::noinline]] void record(const dll::observe::Event& event) noexcept {
        using dll::observe::What;
        const bool isCell = event.cells != nullptr;
        if (working(event))
            return;
        if (++steps_ > bound || full) {
            count(dropped, event.what, event.where, event.link, isCell, event.before, event.after);
            return;
        }
        if (!takeLayout() || valueCount + now.variableCount > valueRoom) {
            giveUp();
            return;
        }
        Step& made = keepStep(event, isCell);
        if (isCell && !takeCell(event, made))
            return;
        if (event.what == What::sorted && !takeSorted(event, made))
            return;
        finishStep();
    }

    // A write on the stack to a member's own working state, which is no step (a cell of sort's
    // entries is one wherever they lie).
    [[gnu::always_inline]] bool working(const dll::observe::Event& event) const noexcept {
        const auto where = reinterpret_cast<std::uintptr_t>(event.where); // NOLINT
        return event.what == dll::observe::What::wrote && event.cells == nullptr &&
               stack.holds(where);
    }

    // The step's own words.
    [[gnu::always_inline]] Step& keepStep(const dll::observe::Event& event, bool isCell) noexcept {
        using dll::observe::What;
        Step& made = steps[kept];
        std::uint32_t flags = (event.link ? Step::link : 0U) | (isCell ? Step::isCell : 0U);
        const void* where = event.where;
        std::intptr_t before = event.before;
        std::intptr_t after = event.after;
        if (event.what == What::decided) {
            const dll::observe::Decision& decision = *event.decision;
            where = decision.test;
            flags = (decision.outcome ? Step::outcome : 0U) |
                    (decision.compared ? Step::compared : 0U) |
                    (decision.pointers ? Step::pointers : 0U);
            before = decision.left;
            after = decision.right;
        }
        // What, flags and line in one store (wasm is little-endian).
        const std::uint32_t head = static_cast<std::uint32_t>(event.what) | flags << 8U |
                                   static_cast<std::uint32_t>(event.line) << 16U;
        std::memcpy(&made, &head, sizeof head);
        made.where = where;
        made.before = before;
        made.after = after;
        made.file = event.file;
        made.layout = now.layout;
        made.values = static_cast<std::uint32_t>(valueCount);
        return made;
    }

    // Its variables' values as they are now; it is kept.
    [[gnu::always_inline]] void finishStep() noexcept {
        readValues();
        ++kept;
        if (printer != nullptr)
            printer(printerOf);
    }

    // Nothing more is kept of this member.
    void giveUp() noexcept {
        full = true;
    }

    // The cell's index and the node it names, by the header's own reading; the gather writes
    // the cells in order from the first.
    [[gnu::noinline]] bool takeCell(const dll::observe::Event& event, Step& made) noexcept {
        const auto* const at = static_cast<const char*>(event.where);
        if (cellStart == nullptr || at < cellStart) {
            cellStart = at;
            gathered = 0;
        }
        // One past the last cell, as the gather goes; else a division, and the entries' reading,
        // the same for every cell of a gather.
        std::size_t index = cellIndex + 1;
        if (at != cellNext || gathered == 0) {
            index = static_cast<std::size_t>(at - cellStart) / event.cells->size;
            cells = *event.cells;
        }
        if (index >= bound) {
            giveUp();
            return false;
        }
        cellNext = at + cells.size;
        cellIndex = index;
        const auto node = static_cast<std::uint32_t>(event.after);
        gatheredNodes.at(index) = node;
        gathered = std::max(gathered, index + 1);
        made.before = static_cast<std::intptr_t>(index);
        made.after = static_cast<std::intptr_t>(node);
        return true;
    }

    // The cells as gathered, then as the sort left them, where it left them.
    [[gnu::noinline]] bool takeSorted(const dll::observe::Event& event, Step& made) noexcept {
        if (cellStart == nullptr || cellCount + 2 * gathered > cellPool.size()) {
            giveUp();
            return false;
        }
        made.before = static_cast<std::intptr_t>(cellCount);
        made.after = static_cast<std::intptr_t>(gathered);
        const auto* const start = static_cast<const char*>(event.where);
        std::copy_n(gatheredNodes.begin(), gathered, cellPool.data() + cellCount);
        std::uint32_t* const after = cellPool.data() + cellCount + gathered;
        if (cells.nodeOf == &DLL::observedNode) { // the list's own reading, inlined
            for (std::size_t at = 0; at < gathered; ++at)
                after[at] = addressOf(DLL::observedNode(cells.origin, start + at * cells.size));
        } else {
            for (std::size_t at = 0; at < gathered; ++at)
                after[at] = addressOf(cells.nodeOf(cells.origin, start + at * cells.size));
        }
        cellCount += 2 * gathered;
        return true;
    }

    // The layout of the frames as they stand. Frames and variables come and go in the order of a
    // stack, and nothing below one changes while it lives (a caller's line is that of its call),
    // so that what they stand as is the arrangement below the newest, and that one: each frame
    // and watch is marked, at the first step it is the newest at, with an arrangement found from
    // the one below it and its own words, so that a step finds its layout in its mark, and the
    // sweep's frame, made anew at each node in the same place, finds the one it had.
    bool takeLayout() noexcept {
        using dll::observe::Frame;
        if (Frame::changes == seenChanges)
            return true;
        seenChanges = Frame::changes;
        Frame* const innermost = Frame::innermost;
        std::uint32_t mark = 1; // no frame
        if (innermost != nullptr) {
            mark = innermost->watches != nullptr ? innermost->watches->mark : innermost->mark;
            if (mark == 0)
                mark = markOnce(*innermost);
        }
        if (mark == 0)
            return false;
        if (mark == now.mark)
            return true;
        std::uint32_t& layout = arrangements[mark];
        if (layout == 0 && !makeLayout(layout))
            return false;
        const Layout& found = layouts[layout - 1];
        now = { mark, layout - 1, found.variables, found.variableCount };
        return true;
    }

    // The newest's mark where the one below it has its own, as in a loop that declares a
    // variable or calls a helper at each turn; else all that lack one, from the outermost.
    std::uint32_t markOnce(dll::observe::Frame& innermost) noexcept {
        dll::observe::Watch* const watch = innermost.watches;
        if (watch != nullptr) {
            const std::uint32_t below =
                watch->older != nullptr ? watch->older->mark : innermost.mark;
            if (below == 0)
                return newestMark(innermost, 0);
            return watch->mark = arrangementOf(below, watch, watch->name, watch->address,
                                               watch->length << 1 | (watch->pointer ? 1 : 0));
        }
        dll::observe::Frame* const caller = innermost.caller;
        if (caller == nullptr)
            return newestMark(innermost, 0);
        const std::uint32_t below =
            caller->watches != nullptr ? caller->watches->mark : caller->mark;
        if (below == 0)
            return newestMark(innermost, 0);
        return innermost.mark = arrangementOf(below, &innermost, innermost.name, innermost.where,
                                              static_cast<std::uintptr_t>(caller->at));
    }

    // The marks below the frames' newest, each found once; 0 where none can be had.
    [[gnu::noinline]] std::uint32_t newestMark(dll::observe::Frame& frame,
                                               std::size_t depth) noexcept {
        return frame.watches != nullptr ? markOf(frame, *frame.watches, depth)
                                        : markOf(frame, depth);
    }
    std::uint32_t markOf(dll::observe::Frame& frame, std::size_t depth) noexcept {
        if (frame.mark == 0 && depth < markDepth) {
            dll::observe::Frame* const caller = frame.caller;
            const std::uint32_t below = caller == nullptr ? 1 : newestMark(*caller, depth + 1);
            if (below != 0)
                frame.mark =
                    arrangementOf(below, &frame, frame.name, frame.where,
                                  caller == nullptr ? 0 : static_cast<std::uintptr_t>(caller->at));
        }
        return frame.mark;
    }
    std::uint32_t markOf(dll::observe::Frame& frame, dll::observe::Watch& watch,
                         std::size_t depth) noexcept {
        if (watch.mark == 0 && depth < markDepth) {
            const std::uint32_t below = watch.older != nullptr
                                            ? markOf(frame, *watch.older, depth + 1)
                                            : markOf(frame, depth + 1);
            if (below != 0)
                watch.mark = arrangementOf(below, &watch, watch.name, watch.address,
                                           watch.length << 1 | (watch.pointer ? 1 : 0));
        }
        return watch.mark;
    }

    // The arrangement of a frame or watch over the one below, by its own words: the one it had
    // when last found so, kept in a table by them, or a new one. One the table has lost is found
    // again as a new arrangement, whose layout is the same.
    std::uint32_t arrangementOf(std::uint32_t below, const void* element, const void* name,
                                const void* where, std::uintptr_t more) noexcept {
        const auto at = reinterpret_cast<std::uintptr_t>(element); // NOLINT(*-reinterpret-cast)
        Link& link = links.at(((at >> 3) ^ (below * 2654435761U) ^ (more * 40503U)) % links.size());
        if (link.epoch == epoch && link.below == below && link.element == element &&
            link.name == name && link.where == where && link.more == more)
            return link.arrangement;
        if (arrangementCount + 1 == arrangements.size())
            return 0;
        arrangements[++arrangementCount] = 0;
        link = { epoch, below, static_cast<std::uint32_t>(arrangementCount), element, name,
                 where, more };
        return link.arrangement;
    }

    // The frames and their variables as they stand, kept as a new layout: outermost first, each
    // frame's variables in the order of their declarations, and where each lives.
    [[gnu::noinline]] bool makeLayout(std::uint32_t& into) noexcept {
        using dll::observe::Frame;
        using dll::observe::Watch;
        std::size_t depth = 0;
        for (const Frame* at = Frame::innermost; at != nullptr; at = at->caller) {
            if (depth == maxDepth)
                return false;
            chain[depth++] = at;
        }
        if (layoutCount == layouts.size() || frameCount + depth > frames.size())
            return false;
        Layout& made = layouts[layoutCount];
        made = { static_cast<std::uint32_t>(frameCount), static_cast<std::uint32_t>(depth),
                 static_cast<std::uint32_t>(variableCount), 0 };
        for (std::size_t k = depth; k-- > 0;) {
            const Frame& from = *chain[k];
            std::size_t watchCount = 0;
            for (const Watch* watch = from.watches; watch != nullptr; watch = watch->older) {
                if (watchCount == maxVariables)
                    return false;
                watched[watchCount++] = watch;
            }
            if (variableCount + watchCount > variables.size())
                return false;
            frames[frameCount++] = { from.name, from.where, from.at,
                                     static_cast<std::uint32_t>(variableCount),
                                     static_cast<std::uint32_t>(watchCount) };
            for (std::size_t v = watchCount; v-- > 0;) {
                const Watch& watch = *watched[v];
                places[variableCount] = watch.address;
                variables[variableCount++] = { watch.name, watch.length, watch.pointer };
            }
            made.variableCount += static_cast<std::uint32_t>(watchCount);
        }
        into = static_cast<std::uint32_t>(++layoutCount);
        return true;
    }

    // Each variable of the layout, as memory holds it now: an int or a wasm32 address, four
    // bytes either way.
    void readValues() noexcept {
        static_assert(sizeof(void*) == sizeof(std::int32_t) && sizeof(int) == sizeof(std::int32_t));
        const std::size_t n = now.variableCount;
        const void* const* const from = places.data() + now.variables;
        std::intptr_t* const into = values.data() + valueCount;
        for (std::size_t at = 0; at < n; ++at) {
            std::int32_t held = 0;
            std::memcpy(&held, from[at], sizeof held);
            into[at] = held;
        }
        valueCount += n;
    }

    static inline Recording* listening = nullptr;
    static inline bool counting = false; // the listening one's countOnly, as it started
    const DLL* lists[2] {};              // NOLINT(*-avoid-c-arrays)
    std::vector<Step> steps;
    std::vector<Layout> layouts;
    std::vector<LayoutFrame> frames;
    std::vector<Variable> variables;
    std::vector<std::intptr_t> values;
    std::vector<std::uint32_t> cellPool;
    std::vector<const void*> places; // where each variable lives
    // Each arrangement's layout, one past it (0: none yet); the first is that of no frame.
    std::vector<std::uint32_t> arrangements;
    std::size_t arrangementCount { 0 };
    struct Link {
        std::uint32_t epoch;
        std::uint32_t below;
        std::uint32_t arrangement;
        const void* element;
        const void* name;
        const void* where;
        std::uintptr_t more;
    };
    std::array<Link, 4096> links {};
    std::uint32_t epoch { 0 }; // of the recording, which the table's links hold for
    static constexpr std::size_t markDepth = maxDepth * (maxVariables + 1);
    // The arrangement the last step stood in, and its layout.
    struct Now {
        std::uint32_t mark;
        std::uint32_t layout;
        std::uint32_t variables;
        std::uint32_t variableCount;
    } now {};
    std::array<const dll::observe::Frame*, maxDepth> chain {};
    std::array<const dll::observe::Watch*, maxVariables> watched {};
    std::array<std::uint32_t, bound> gatheredNodes {};
    dll::observe::Cells cells {};
    const char* cellStart { nullptr };
    const char* cellNext { nullptr };
    std::size_t cellIndex { 0 };
    std::size_t gathered { 0 };
    std::size_t steps_ { 0 }; // made, kept or not
    std::size_t kept { 0 };
    StackRange stack {};
    Facts dropped {};
    std::size_t layoutCount { 0 };
    std::size_t frameCount { 0 };
    std::size_t variableCount { 0 };
    std::size_t valueCount { 0 };
    std::size_t cellCount { 0 };
    unsigned long seenChanges { 0 };
    bool full { false };
    std::size_t valueRoom { 0 }; // values' size
    bool on { true };
    bool countOnly { false };
    void (*printer)(void*) { nullptr };
    void* printerOf { nullptr };
};

// JSON made in a buffer of the caller's own and handed, a buffer full at a time, to sink. Nothing
// is allocated in the module's heap.
class Text {
public:
    using Sink = void (*)(void* of, const char* bytes, std::size_t size);
    Text(std::vector<char>& room, Sink sink, void* of)
        : buffer { room }
        , sink { sink }
        , of { of } {}
    Text& put(const char* text) { return put(text, std::strlen(text)); }
    Text& put(const char* text, std::size_t length) {
        while (length > 0) {
            if (used + 1 >= buffer.size())
                flush();
            const std::size_t n = std::min(length, buffer.size() - 1 - used);
            std::memcpy(buffer.data() + used, text, n);
            used += n;
            text += n;
            length -= n;
        }
        return *this;
    }
    Text& string(const char* text) { return string(text, std::strlen(text)); }
    Text& string(const char* text, std::size_t length) {
        put("\"");
        std::size_t from = 0;
        for (std::size_t at = 0; at < length; ++at) {
            if (text[at] == '"' || text[at] == '\\') {
                put(text + from, at - from).put("\\");
                from = at;
            }
        }
        return put(text + from, length - from).put("\"");
    }
    Text& number(std::intptr_t value) {
        std::array<char, 24> digits {};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
        return put(digits.data(), static_cast<std::size_t>(end - digits.data()));
    }
    Text& address(std::intptr_t value) {
        const auto wasm = static_cast<std::uint32_t>(value);
        return wasm == 0 ? put("null") : number(static_cast<std::intptr_t>(wasm));
    }
    Text& key(const char* name) { return put("\"").put(name).put("\":"); }
    void finish() { flush(); }

private:
    void flush() {
        sink(of, buffer.data(), used);
        used = 0;
    }
    std::vector<char>& buffer;
    Sink sink;
    void* of;
    std::size_t used { 0 };
};

inline const char* baseName(const char* path) {
    const char* const slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// One step of the trace, and the line that runs after it (the next step's).
inline void putStep(Text& out, const Recording& recording, const Recording::Step& step,
                    const Recording::Step* after) {
    using dll::observe::What;
    const auto kind = static_cast<std::size_t>(step.what);
    const Place place = recording.placeOf(step);
    const Field field = place.field;
    const bool own = field == Field::length || field == Field::first || field == Field::last;
    const bool links = field == Field::next || field == Field::prev || field == Field::first ||
                       field == Field::last;
    out.put("{").key("kind").string(stepKinds[kind]);
    out.put(",").key("node");
    if (step.what == What::decided || step.what == What::sorted || own || field == cell)
        out.put("null");
    else
        out.address(static_cast<std::intptr_t>(place.target));
    out.put(",").key("list");
    if (own)
        out.string(place.target == 0 ? "A" : "B");
    else
        out.put("null");
    out.put(",").key("field");
    if (field == noField || step.what != What::wrote)
        out.put("null");
    else
        out.string(fieldNames[field]);
    const auto value = [&](std::intptr_t word) {
        if (links || field == cell)
            out.address(word);
        else
            out.number(static_cast<std::int32_t>(word));
    };
    out.put(",").key("before");
    if (step.what == What::wrote && field != cell)
        value(step.before);
    else
        out.put("null");
    out.put(",").key("after");
    if (step.what == What::wrote)
        value(step.after);
    else if (step.what == What::made)
        out.number(static_cast<std::int32_t>(step.after));
    else
        out.put("null");
    out.put(",").key("index");
    if (field == cell)
        out.number(step.index());
    else
        out.put("null");
    out.put(",").key("array");
    if (field == cell || step.what == What::sorted)
        out.string("entries");
    else
        out.put("null");
    out.put(",").key("cells");
    if (step.what == What::sorted) {
        out.put("{").key("before").put("[");
        for (std::uint32_t at = 0; at < step.cellCount(); ++at)
            (at > 0 ? out.put(",") : out)
                .address(static_cast<std::intptr_t>(recording.cellAt(step.cells() + at)));
        out.put("],").key("after").put("[");
        for (std::uint32_t at = 0; at < step.cellCount(); ++at)
            (at > 0 ? out.put(",") : out)
                .address(static_cast<std::intptr_t>(
                    recording.cellAt(step.cells() + step.cellCount() + at)));
        out.put("]}");
    } else {
        out.put("null");
    }
    const bool decided = step.what == What::decided;
    out.put(",").key("test");
    if (decided)
        out.string(step.test());
    else
        out.put("null");
    out.put(",").key("outcome").put(
        decided ? (step.has(Recording::Step::outcome) ? "true" : "false") : "null");
    const auto operand = [&](std::intptr_t word) {
        if (!decided || !step.has(Recording::Step::compared))
            out.put("null");
        else if (step.has(Recording::Step::pointers))
            out.address(word);
        else
            out.number(static_cast<std::int32_t>(word));
    };
    out.put(",").key("left");
    operand(step.before);
    out.put(",").key("right");
    operand(step.after);
    out.put(",").key("file").string(baseName(step.file));
    out.put(",").key("line").number(step.line);
    out.put(",").key("next");
    if (after != nullptr) {
        out.put("{").key("file").string(baseName(after->file));
        out.put(",").key("line").number(after->line).put("}");
    } else {
        out.put("null");
    }
    out.put(",").key("frames").put("[");
    const Recording::Layout& layout = recording.layout(step.layout);
    std::uint32_t valueAt = step.values;
    for (std::uint32_t k = 0; k < layout.frameCount; ++k) {
        const Recording::LayoutFrame& frame = recording.frame(layout.frames + k);
        const bool innermost = k + 1 == layout.frameCount;
        out.put(k > 0 ? ",{" : "{").key("function").string(frame.function);
        out.put(",").key("file").string(baseName(innermost ? step.file : frame.file));
        out.put(",").key("line").number(innermost ? step.line : frame.line);
        out.put(",").key("variables").put("[");
        for (std::uint32_t v = 0; v < frame.variableCount; ++v) {
            const Recording::Variable& variable = recording.variable(frame.variables + v);
            out.put(v > 0 ? ",{" : "{").key("name").string(variable.name, variable.length);
            out.put(",").key("pointer").put(variable.pointer ? "true" : "false");
            out.put(",").key("value");
            const std::intptr_t held = recording.value(valueAt++);
            if (variable.pointer)
                out.address(held);
            else
                out.number(static_cast<std::int32_t>(held));
            out.put("}");
        }
        out.put("]}");
    }
    out.put("]}");
}

// The last member's trace (see docs/page.md): { recorded, count, bound, facts, steps }. Past the
// bound, recorded is false and there are no steps.
inline void putTrace(Text& out, const Recording& recording) {
    const Recording::Facts facts = recording.totals();
    out.put("{").key("recorded").put(recording.over() ? "false" : "true");
    out.put(",").key("count").number(static_cast<std::intptr_t>(recording.size()));
    out.put(",").key("bound").number(static_cast<std::intptr_t>(Recording::bound));
    out.put(",").key("facts").put("{").key("made").number(static_cast<std::intptr_t>(facts.made));
    out.put(",").key("freed").number(static_cast<std::intptr_t>(facts.freed));
    out.put(",").key("written").number(static_cast<std::intptr_t>(facts.written));
    out.put(",").key("unchanged").number(static_cast<std::intptr_t>(facts.unchanged));
    out.put("},").key("steps").put("[");
    const std::size_t kept = recording.stepsKept();
    for (std::size_t at = 0; at < kept; ++at) {
        if (at > 0)
            out.put(",");
        putStep(out, recording, recording.step(at),
                at + 1 < kept ? &recording.step(at + 1) : nullptr);
    }
    out.put("]}");
    out.finish();
}

} // namespace trace

#endif
