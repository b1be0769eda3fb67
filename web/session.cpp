// The page's module: two lists, A and B, run by the list's own members, and a snapshot of each
// list's real nodes for the page to draw. Every operation hands back what it wrote to std::cout,
// and keeps what the member did, write by write, as the header's observation points tell it
// (built with DLL_OBSERVE), for the page to step through beside the header's own lines.
#include "DoubleEndedLinkedList.hpp"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#if !defined(DLL_OBSERVE)
#error "the page's module records each member's work: build it with DLL_OBSERVE"
#endif

namespace {

using emscripten::val;

enum class Which { A, B };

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
class Recording {
public:
    static constexpr std::size_t bound = 20000;

    // What a told event is kept as: the where, before and after the hook was given.
    struct Told {
        dll::observe::What what;
        const void* where;
        std::intptr_t before;
        std::intptr_t after;
        const char* file;
        int line;
    };

    Recording() { told.reserve(bound); }

    // Only one recording listens at a time: the session's, while a member runs.
    void start() noexcept {
        told.clear();
        count = 0;
        listening = this;
        dll::observe::hook = on ? &Recording::hear : nullptr;
    }
    static void stop() noexcept {
        dll::observe::hook = nullptr;
        listening = nullptr;
    }
    void setOn(bool recording) noexcept { on = recording; }

    [[nodiscard]] bool over() const noexcept { return count > bound; }
    [[nodiscard]] std::size_t size() const noexcept { return count; }
    [[nodiscard]] const std::vector<Told>& events() const noexcept { return told; }

private:
    static void hear(dll::observe::What what, const void* where, std::intptr_t before,
                     std::intptr_t after, const char* file, int line) noexcept {
        Recording& self = *listening;
        if (++self.count <= bound)
            self.told.push_back({ what, where, before, after, file, line });
    }

    static inline Recording* listening = nullptr;
    std::vector<Told> told;
    std::size_t count { 0 };
    bool on { true };
};

// A told event in the page's terms, seven ints: what (0 made, 1 freed, 2 reached, 3 wrote), the
// node's address or, for a list's own field, the list (0 for A, 1 for B), the field (0 data,
// 1 next, 2 prev, 3 length, 4 first, 5 last; -1 for no field), before, after, the file's index in
// files, and the line.
enum Field : std::int32_t { noField = -1, data, next, prev, length, first, last };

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
    std::string insertRandom(Which which, int count) {
        return captured([&] {
            std::uniform_int_distribution<int> values { -999, 999 };
            for (int i = 0; i < count; ++i)
                of(which).insert(values(random));
        });
    }

    // { length, first, last, links, values }: links holds each node's address, nextNode and
    // prevNode (0 for null), three entries a node, and values its data, for the nodes reached
    // from first along nextNode; at most length + 1 steps, so that a broken chain ends.
    [[nodiscard]] val snapshot(Which which) const {
        const DLL& list = of(which);
        std::vector<std::uint32_t> links;
        std::vector<std::int32_t> values;
        const auto steps = static_cast<std::size_t>(list.getLength()) + 1;
        links.reserve(3 * steps);
        values.reserve(steps);
        for (const Node* node = list.getFirst(); node != nullptr && values.size() < steps;
             node = node->nextNode) {
            links.insert(links.end(),
                         { addressOf(node), addressOf(node->nextNode), addressOf(node->prevNode) });
            values.push_back(node->data);
        }
        val shot = val::object();
        shot.set("length", list.getLength());
        shot.set("first", addressOf(list.getFirst()));
        shot.set("last", addressOf(list.getLast()));
        // Copies, so that the page keeps them when the module's memory grows.
        shot.set("links", val::global("Uint32Array")
                              .new_(emscripten::typed_memory_view(links.size(), links.data())));
        shot.set("values", val::global("Int32Array")
                               .new_(emscripten::typed_memory_view(values.size(), values.data())));
        return shot;
    }

    // The last member's events: { recorded, count, bound, files, events } (see Field), or, past
    // the bound, recorded false and no events. A write to neither a node nor a list (the ends of
    // a chain a member builds, or its sort's chains) is the member's own working state, not
    // drawn, and is left out.
    [[nodiscard]] val events() const {
        val result = val::object();
        result.set("count", static_cast<double>(recording.size()));
        result.set("bound", static_cast<double>(Recording::bound));
        result.set("recorded", !recording.over());
        std::vector<std::int32_t> flat;
        val files = val::array();
        if (!recording.over()) {
            const std::unordered_set<std::uint32_t> nodes = nodesTold();
            std::map<std::string, int> fileIndex;
            flat.reserve(7 * recording.events().size());
            for (const Recording::Told& event : recording.events()) {
                const auto [target, field] = placeOf(event, nodes);
                if (event.what == dll::observe::What::wrote && field == noField)
                    continue;
                std::string name = event.file;
                name = name.substr(name.find_last_of('/') + 1);
                const auto [at, added] =
                    fileIndex.emplace(name, static_cast<int>(fileIndex.size()));
                if (added)
                    files.call<void>("push", name);
                flat.insert(flat.end(),
                            { static_cast<std::int32_t>(event.what), target, field,
                              static_cast<std::int32_t>(event.before),
                              static_cast<std::int32_t>(event.after), at->second, event.line });
            }
        }
        result.set("files", files);
        result.set("events", val::global("Int32Array")
                                 .new_(emscripten::typed_memory_view(flat.size(), flat.data())));
        return result;
    }

    // { name: text } of each header the module was compiled from.
    static val headerSources() {
        val result = val::object();
        for (const Source& source : sources)
            result.set(source.name, std::string { source.text });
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

    // Every node the member could have written: those the lists hold now, and those it made or
    // freed.
    [[nodiscard]] std::unordered_set<std::uint32_t> nodesTold() const {
        std::unordered_set<std::uint32_t> nodes;
        for (const DLL* list : { &a, &b }) {
            int steps = list->getLength() + 1;
            for (const Node* node = list->getFirst(); node != nullptr && steps-- > 0;
                 node = node->nextNode)
                nodes.insert(addressOf(node));
        }
        for (const Recording::Told& event : recording.events()) {
            if (event.what == dll::observe::What::made || event.what == dll::observe::What::freed)
                nodes.insert(addressOf(event.where));
        }
        return nodes;
    }

    // The node or list, and the field, an event is about.
    [[nodiscard]] std::pair<std::int32_t, Field>
    placeOf(const Recording::Told& event, const std::unordered_set<std::uint32_t>& nodes) const {
        const std::uint32_t where = addressOf(event.where);
        if (event.what != dll::observe::What::wrote)
            return { static_cast<std::int32_t>(where), noField };
        const DLL* lists[] = { &a, &b };
        for (std::int32_t which = 0; which < 2; ++which) {
            const dll::observe::ListFields fields = lists[which]->observedFields();
            if (event.where == fields.length)
                return { which, length };
            if (event.where == fields.first)
                return { which, first };
            if (event.where == fields.last)
                return { which, last };
        }
        for (const auto [offset, field] : { std::pair { offsetof(Node, data), data },
                                            std::pair { offsetof(Node, nextNode), next },
                                            std::pair { offsetof(Node, prevNode), prev } }) {
            const auto node = where - static_cast<std::uint32_t>(offset);
            if (nodes.count(node) != 0)
                return { static_cast<std::int32_t>(node), field };
        }
        return { 0, noField };
    }

    DLL& of(Which which) { return which == Which::A ? a : b; }
    [[nodiscard]] const DLL& of(Which which) const { return which == Which::A ? a : b; }

    DLL a;
    DLL b;
    std::mt19937 random { std::random_device {}() };
    Recording recording;
};

} // namespace

EMSCRIPTEN_BINDINGS(list_session) {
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
        .function("snapshot", &Session::snapshot)
        .function("events", &Session::events)
        .function("setRecording", &Session::setRecording)
        .class_function("headerSources", &Session::headerSources);
}
