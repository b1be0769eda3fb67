// The page's module: two lists, A and B, run by the list's own members, and a snapshot of each
// list's real nodes for the page to draw. Every operation hands back what it wrote to std::cout,
// and keeps what the member did, write by write, as the header's observation points tell it
// (built with DLL_OBSERVE), for the page to step through beside the header's own lines.
#include "DoubleEndedLinkedList.hpp"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <emscripten/stack.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#if !defined(DLL_OBSERVE)
#error "the page's module records each member's work: build it with DLL_OBSERVE"
#endif

namespace {

using emscripten::val;

enum class Which { A, B };

// The page draws a list of at most this many nodes whole, and a longer one as its two ends and
// its length; the snapshot hands over no more than that.
constexpr int drawLimit = 2000;

// Sends std::cout to a buffer of its own while it lives.
class Capture {
public:
    Capture()
        : saved { std::cout.rdbuf(text.rdbuf()) } {}
    ~Capture() { std::cout.rdbuf(saved); }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    Capture(Capture&&) = delete;
    Capture& operator=(Capture&&) = delete;

    [[nodiscard]] std::string str() const { return text.str(); }

private:
    std::ostringstream text;
    std::streambuf* saved;
};

std::uint32_t addressOf(const void* where) {
    // A wasm32 address: the page shows it and keys each node's box by it.
    // NOLINTNEXTLINE(*-reinterpret-cast)
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(where));
}

// The headers' text, as the module was compiled from them: { name, text } pairs, generated at
// build time.
struct Source {
    const char* name;
    const char* text;
};
constexpr Source sources[] = {
#include "header_sources.inc"
};

// The last member's events, as the observation points told them, up to a bound: past it the
// member still runs, but nothing of it is kept, and the page shows it before and after only.
// The bound counts the steps (made, freed, reached, wrote, decided); the calls, returns and
// variables told between them are their context, kept up to a bound of their own, three for
// each step: no member the page offers tells more than 14 for 6 steps (an insert's frames and
// link's variables), so none passes it before the steps' bound. Nothing here allocates once the
// session is made, so that recording, and handing the events over, leave the nodes' addresses
// as a run without them would.
class Recording {
public:
    static constexpr std::size_t bound = 20000;
    static constexpr std::size_t contextBound = 3 * bound;

    // An event as the hook was told it, in as little room as the writes alone took, since most
    // events are writes. What a local or a decision told is copied, since it lives only while it
    // is told: its name (or test) in where, its value in after, a decision's ints in before and
    // after, and its flags. A walk's reach keeps its variable's name in before.
    struct Told {
        dll::observe::What what;
        std::uint8_t flags; // local: 1 its value is a node's address; decided: 1 it held, 2 ints
        const void* where;
        std::intptr_t before;
        std::intptr_t after;
        const char* file;
        int line;

        // A frame's function, a variable's name or a test's text; null for the other kinds.
        [[nodiscard]] const char* name() const noexcept {
            using dll::observe::What;
            if (what == What::reached)
                return reinterpret_cast<const char*>(
                    before); // NOLINT(*-reinterpret-cast,performance-no-int-to-ptr)
            if (what == What::called || what == What::returned || what == What::local ||
                what == What::decided)
                return static_cast<const char*>(where);
            return nullptr;
        }
    };

    Recording() { told.reserve(bound + contextBound); }

    // One recording listens at a time: the session's, while a member runs.
    void start() noexcept {
        told.clear();
        count = 0;
        context = 0;
        listening = this;
        dll::observe::hook = on ? &Recording::hear : nullptr;
    }
    static void stop() noexcept {
        dll::observe::hook = nullptr;
        listening = nullptr;
    }
    void setOn(bool recording) noexcept { on = recording; }

    [[nodiscard]] bool over() const noexcept { return count > bound || context > contextBound; }
    [[nodiscard]] std::size_t size() const noexcept { return count; }
    // None past the bound.
    [[nodiscard]] const std::vector<Told>& events() const noexcept { return told; }

private:
    static void hear(dll::observe::What what, const void* where, std::intptr_t before,
                     std::intptr_t after, const char* file, int line) noexcept {
        using dll::observe::What;
        Recording& self = *listening;
        if (what <= What::wroteLink) { // the steps but decisions: most events, kept as before
            if (what == What::reached && before != 0)
                ++self.context; // the walk's variable, handed over as a local of its own
            if (++self.count > bound || self.context > contextBound) {
                self.told.clear(); // keeps its capacity: nothing is freed or allocated
                return;
            }
            self.told.push_back({ what, 0, where, before, after, file, line });
            return;
        }
        ++(what == What::decided ? self.count : self.context);
        if (self.over()) {
            self.told.clear();
            return;
        }
        if (what == What::local) {
            const auto& local = *static_cast<const dll::observe::Local*>(where);
            self.told.push_back({ what, local.pointer ? std::uint8_t { 1 } : std::uint8_t { 0 },
                                  local.name, 0, local.value, file, line });
        } else if (what == What::decided) {
            const auto& decision = *static_cast<const dll::observe::Decision*>(where);
            const auto flags =
                static_cast<std::uint8_t>((decision.outcome ? 1 : 0) + (decision.compared ? 2 : 0));
            self.told.push_back(
                { what, flags, decision.test, decision.left, decision.right, file, line });
        } else { // a frame
            self.told.push_back({ what, 0, where, before, after, file, line });
        }
    }

    static inline Recording* listening = nullptr;
    std::vector<Told> told;
    std::size_t count { 0 };
    std::size_t context { 0 };
    bool on { true };
};

// An event in the page's terms, seven ints: what (0 made, 1 freed, 2 reached, 3 wrote), the
// node's address or, for a list's own field, the list (0 for A, 1 for B), the field (see Field),
// before, after, the file's index in the files handed with them, and the line. The context and
// the decisions name what they tell by its index in the names handed with them:
//   4 called     name: the function, before: the line it was called from (0: not known)
//   5 returned   name: the function
//   6 local      name: the variable, field: 1 if its value is a node's address, after: the value
//   7 decided    name: the test's text, field: 1 if it held, + 2 if it compared two ints, which
//                are before and after
enum Field : std::int32_t { noField = -1, data, next, prev, length, first, last };
constexpr std::size_t eventWords = 7;

// Where a write landed. A node's fields are told apart by their type and their place: the heap
// gives each node an address aligned to 8, so nextNode lies at 4 past it and prevNode at 8 (a
// multiple of 8 again, as data's place is, but a link). A write on the stack is to a member's
// own working state (the ends of a chain it builds, its sort's chains), which no drawing holds.
struct Place {
    std::uint32_t target;
    Field field;
};
static_assert(offsetof(Node, data) == 0 && offsetof(Node, nextNode) == 4 &&
              offsetof(Node, prevNode) == 8 && __STDCPP_DEFAULT_NEW_ALIGNMENT__ % 8 == 0);
Place placeOf(const Recording::Told& event, const DLL* const (&lists)[2]) {
    using dll::observe::What;
    const std::uint32_t where = addressOf(event.where);
    if (event.what != What::wroteValue && event.what != What::wroteLink)
        return { where, noField };
    for (std::uint32_t which = 0; which < 2; ++which) {
        const dll::observe::ListFields fields = lists[which]->observedFields();
        if (event.where == fields.length)
            return { which, length };
        if (event.where == fields.first)
            return { which, first };
        if (event.where == fields.last)
            return { which, last };
    }
    if (where >= emscripten_stack_get_end() && where < emscripten_stack_get_base())
        return { 0, noField };
    if (event.what == What::wroteValue)
        return { where - offsetof(Node, data), data };
    return where % 8 == 4 ? Place { where - 4, next } : Place { where - 8, prev };
}

// Indexes come from the page, which checks them against the list's length first; an iterator
// stepped past an end is the list's own broken precondition.
DLL::const_iterator at(const DLL& list, int index) {
    return std::next(list.cbegin(), index);
}

class Session {
public:
    // Each runs one member of the list and returns its output, byte for byte.
    std::string insert(Which which, int value) {
        return captured([&] { of(which).insert(value); });
    }
    std::string display(Which which) {
        return captured([&] { of(which).display(); });
    }
    std::string deletePosition(Which which, int index) {
        return captured([&] { of(which).deletePosition(index); });
    }
    std::string deleteValue(Which which, int value) {
        return captured([&] { of(which).deleteValue(value); });
    }
    std::string pushFront(Which which, int value) {
        return captured([&] { of(which).push_front(value); });
    }
    std::string popFront(Which which) {
        return captured([&] { of(which).pop_front(); });
    }
    std::string popBack(Which which) {
        return captured([&] { of(which).pop_back(); });
    }
    std::string insertAt(Which which, int index, int value) {
        return captured([&] { of(which).insert(at(of(which), index), value); });
    }
    std::string eraseAt(Which which, int index) {
        return captured([&] { of(which).erase(at(of(which), index)); });
    }
    std::string clear(Which which) {
        return captured([&] { of(which).clear(); });
    }
    std::string sort(Which which, bool descending) {
        return captured([&] {
            if (descending)
                of(which).sort(std::greater<> {});
            else
                of(which).sort();
        });
    }
    std::string reverse(Which which) {
        return captured([&] { of(which).reverse(); });
    }
    std::string unique(Which which) {
        return captured([&] { of(which).unique(); });
    }
    std::string remove(Which which, int value) {
        return captured([&] { of(which).remove(value); });
    }
    // B into A: merge by std::less, and splice before A's node at index (its length: the back).
    std::string merge() {
        return captured([&] { a.merge(b); });
    }
    std::string splice(int index) {
        return captured([&] { a.splice(at(a, index), b); });
    }
    // The seed comes from the page, which keeps it in its history, so that a replay inserts
    // the same values.
    std::string insertRandom(Which which, int count, unsigned seed) {
        return captured([&] {
            std::mt19937 random { seed };
            std::uniform_int_distribution<int> values { -999, 999 };
            for (int i = 0; i < count; ++i)
                of(which).insert(values(random));
        });
    }

    [[nodiscard]] int length(Which which) const { return of(which).getLength(); }

    // { length, first, last, summary, links, values }: links holds each node's address,
    // nextNode and prevNode (0 for null), three entries a node, and values its data. Up to
    // drawLimit nodes, those reached from first along nextNode, at most length + 1 steps so that
    // a broken chain ends; past it (summary), the first and the last node only.
    [[nodiscard]] val snapshot(Which which) const {
        const DLL& list = of(which);
        const bool summary = list.getLength() > drawLimit;
        std::vector<std::uint32_t> links;
        std::vector<std::int32_t> values;
        const auto put = [&](const Node* node) {
            links.insert(links.end(),
                         { addressOf(node), addressOf(node->nextNode), addressOf(node->prevNode) });
            values.push_back(node->data);
        };
        if (summary) {
            put(list.getFirst());
            put(list.getLast());
        } else {
            const auto steps = static_cast<std::size_t>(list.getLength()) + 1;
            for (const Node* node = list.getFirst(); node != nullptr && values.size() < steps;
                 node = node->nextNode)
                put(node);
        }
        val shot = val::object();
        shot.set("length", list.getLength());
        shot.set("first", addressOf(list.getFirst()));
        shot.set("last", addressOf(list.getLast()));
        shot.set("summary", summary);
        // Copies, so that the page keeps them when the module's memory grows.
        shot.set("links", val::global("Uint32Array")
                              .new_(emscripten::typed_memory_view(links.size(), links.data())));
        shot.set("values", val::global("Int32Array")
                               .new_(emscripten::typed_memory_view(values.size(), values.data())));
        return shot;
    }

    // The last member's events: { recorded, count, bound, files, names, events } (see Field), or,
    // past a bound, recorded false and no events. count is the steps'. A write on the stack is
    // left out (see placeOf).
    [[nodiscard]] val events() {
        val result = val::object();
        result.set("count", static_cast<double>(recording.size()));
        result.set("bound", static_cast<double>(Recording::bound));
        result.set("recorded", !recording.over());
        std::array<const char*, std::size(sources)> files {};
        std::size_t fileCount = 0;
        std::array<const char*, maxNames> names {};
        std::size_t nameCount = 0;
        std::size_t words = 0;
        const DLL* const lists[2] = { &a, &b };
        for (const Recording::Told& event : recording.events()) {
            const Place place = placeOf(event, lists);
            const bool wrote = event.what == dll::observe::What::wroteValue ||
                               event.what == dll::observe::What::wroteLink;
            if (wrote && place.field == noField)
                continue;
            const char* const name = baseName(event.file);
            std::size_t file = 0;
            while (file < fileCount && std::strcmp(files.at(file), name) != 0)
                ++file;
            if (file == fileCount)
                files.at(fileCount++) = name;
            std::int32_t target = static_cast<std::int32_t>(place.target);
            std::int32_t field = place.field;
            const auto put = [&](const std::array<std::int32_t, eventWords>& flat) {
                std::copy(flat.begin(), flat.end(),
                          eventBuffer.begin() + static_cast<std::ptrdiff_t>(words));
                words += eventWords;
            };
            const char* const named = event.name();
            if (event.what == dll::observe::What::reached && named != nullptr) {
                // The walk's variable, which holds the node it reaches, then the reach.
                put({ 6, static_cast<std::int32_t>(indexOf(named, names, nameCount)), 1, 0,
                      static_cast<std::int32_t>(place.target), static_cast<std::int32_t>(file),
                      event.line });
            } else if (named != nullptr) {
                target = static_cast<std::int32_t>(indexOf(named, names, nameCount));
                field = event.flags; // 0 for a frame
            }
            put({ wrote ? 3 : static_cast<std::int32_t>(event.what) - (isNew(event.what) ? 1 : 0),
                  target, field,
                  event.what == dll::observe::What::reached
                      ? 0
                      : static_cast<std::int32_t>(event.before),
                  static_cast<std::int32_t>(event.after), static_cast<std::int32_t>(file),
                  event.line });
        }
        val fileNames = val::array();
        for (std::size_t file = 0; file < fileCount; ++file)
            fileNames.call<void>("push", val(files.at(file)));
        result.set("files", fileNames);
        val told = val::array();
        for (std::size_t at = 0; at < nameCount; ++at)
            told.call<void>("push", val(names.at(at)));
        result.set("names", told);
        result.set("events", val::global("Int32Array")
                                 .new_(emscripten::typed_memory_view(words, eventBuffer.data())));
        return result;
    }

    // How many steps the last member made, without handing them over, and whether they were kept
    // (a member may pass the context's bound alone).
    [[nodiscard]] double eventCount() const { return static_cast<double>(recording.size()); }
    [[nodiscard]] bool recorded() const { return !recording.over(); }

    // { name: text } of each header the module was compiled from.
    static val headerSources() {
        val result = val::object();
        for (const Source& source : sources)
            result.set(source.name, val(source.text));
        return result;
    }

    // Recording is on unless the page turns it off (the benchmark does, to time a member without).
    void setRecording(bool on) { recording.setOn(on); }

private:
    template <class Run> std::string captured(Run run) {
        const Capture capture;
        recording.start();
        try {
            run();
        } catch (...) {
            Recording::stop();
            throw;
        }
        Recording::stop();
        return capture.str();
    }

    // The kinds past the writes, which the page numbers from 4.
    static bool isNew(dll::observe::What what) {
        return what != dll::observe::What::made && what != dll::observe::What::freed &&
               what != dll::observe::What::reached;
    }

    // The headers hold fewer names (functions, variables and tests) than this.
    static constexpr std::size_t maxNames = 512;

    // The name's index among those handed over, added if new. A name is most often the very
    // pointer it was before.
    static std::size_t indexOf(const char* name, std::array<const char*, maxNames>& names,
                               std::size_t& count) {
        for (std::size_t at = 0; at < count; ++at)
            if (names.at(at) == name)
                return at;
        for (std::size_t at = 0; at < count; ++at)
            if (std::strcmp(names.at(at), name) == 0)
                return at;
        names.at(count) = name;
        return count++;
    }

    static const char* baseName(const char* path) {
        const char* const slash = std::strrchr(path, '/');
        return slash != nullptr ? slash + 1 : path;
    }

    DLL& of(Which which) { return which == Which::A ? a : b; }
    [[nodiscard]] const DLL& of(Which which) const { return which == Which::A ? a : b; }

    DLL a;
    DLL b;
    Recording recording;
    std::vector<std::int32_t> eventBuffer =
        std::vector<std::int32_t>(eventWords * (Recording::bound + Recording::contextBound));
};

} // namespace

EMSCRIPTEN_BINDINGS(list_session) {
    emscripten::constant("drawLimit", drawLimit);
    emscripten::constant("eventBound", static_cast<double>(Recording::bound));
    emscripten::enum_<Which>("Which").value("A", Which::A).value("B", Which::B);
    emscripten::class_<Session>("Session")
        .constructor<>()
        .function("insert", &Session::insert)
        .function("display", &Session::display)
        .function("deletePosition", &Session::deletePosition)
        .function("deleteValue", &Session::deleteValue)
        .function("push_front", &Session::pushFront)
        .function("pop_front", &Session::popFront)
        .function("pop_back", &Session::popBack)
        .function("insertAt", &Session::insertAt)
        .function("eraseAt", &Session::eraseAt)
        .function("clear", &Session::clear)
        .function("sort", &Session::sort)
        .function("reverse", &Session::reverse)
        .function("unique", &Session::unique)
        .function("remove", &Session::remove)
        .function("merge", &Session::merge)
        .function("splice", &Session::splice)
        .function("insertRandom", &Session::insertRandom)
        .function("length", &Session::length)
        .function("snapshot", &Session::snapshot)
        .function("events", &Session::events)
        .function("eventCount", &Session::eventCount)
        .function("recorded", &Session::recorded)
        .function("setRecording", &Session::setRecording)
        .class_function("headerSources", &Session::headerSources);
}
