// The page's module: two lists, A and B, run by the list's own members, and a snapshot of each
// list's real nodes for the page to draw. Every operation hands back what it wrote to std::cout,
// and keeps what the member did, write by write, as the header's observation points tell it
// (built with DLL_OBSERVE), for the page to step through beside the header's own lines. The
// recording is told each step by a plain call (see dll::observe::observed, at the end).
#define DLL_OBSERVE_DIRECT
#include "DoubleEndedLinkedList.hpp"
#include "recording.hpp"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <emscripten/stack.h>

#include <algorithm>
#include <array>
#include <charconv>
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
using trace::addressOf;
using trace::fieldNames;
using trace::Recording;
using trace::stepKinds;
using trace::Text;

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

// The headers' text, as the module was compiled from them: { name, text } pairs, generated at
// build time.
struct Source {
    const char* name;
    const char* text;
};
constexpr Source sources[] = {
#include "header_sources.inc"
};

// Indexes come from the page, which checks them against the list's length first; an iterator
// stepped past an end is the list's own broken precondition.
DLL::const_iterator at(const DLL& list, int index) {
    return std::next(list.cbegin(), index);
}

template <class T> std::vector<T> reserved(std::size_t size) {
    std::vector<T> room;
    room.reserve(size);
    return room;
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
        const DLL::const_iterator pos = at(of(which), index); // the caller's walk, not the member's
        return captured([&] { of(which).insert(pos, value); });
    }
    std::string eraseAt(Which which, int index) {
        const DLL::const_iterator pos = at(of(which), index);
        return captured([&] { of(which).erase(pos); });
    }
    std::string clear(Which which) {
        return captured([&] { of(which).clear(); });
    }
    std::string sort(Which which, bool descending) {
        return captured([&] {
            if (descending)
                of(which).sort(DLL_TOLD(std::greater<> {}));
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
        const DLL::const_iterator pos = at(a, index);
        return captured([&] { a.splice(pos, b); });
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
    // a broken chain ends; past it (summary), the first and the last node only. Made in the
    // session's own room, so that a snapshot leaves the heap as it was: a replay that takes none
    // between its calls puts its nodes where the page's session did.
    [[nodiscard]] val snapshot(Which which) {
        const DLL& list = of(which);
        const bool summary = list.getLength() > drawLimit;
        shotLinks.clear();
        shotValues.clear();
        const auto put = [&](const Node* node) {
            shotLinks.insert(shotLinks.end(), { addressOf(node), addressOf(node->nextNode),
                                                addressOf(node->prevNode) });
            shotValues.push_back(node->data);
        };
        if (summary) {
            put(list.getFirst());
            put(list.getLast());
        } else {
            const auto steps = static_cast<std::size_t>(list.getLength()) + 1;
            for (const Node* node = list.getFirst(); node != nullptr && shotValues.size() < steps;
                 node = node->nextNode)
                put(node);
        }
        val shot = val::object();
        shot.set("length", list.getLength());
        shot.set("first", addressOf(list.getFirst()));
        shot.set("last", addressOf(list.getLast()));
        shot.set("summary", summary);
        // Copies, so that the page keeps them when the module's memory grows.
        shot.set("links",
                 val::global("Uint32Array")
                     .new_(emscripten::typed_memory_view(shotLinks.size(), shotLinks.data())));
        shot.set("values",
                 val::global("Int32Array")
                     .new_(emscripten::typed_memory_view(shotValues.size(), shotValues.data())));
        return shot;
    }

    // The last member's trace, as JSON in pieces of UTF-8, which bindings.js joins and parses.
    [[nodiscard]] val trace() {
        val pieces = val::array();
        Text out { textBuffer, &Session::hand, &pieces };
        putTrace(out, recording);
        return pieces;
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

    // { kinds, fields }: what a step is and the fields a write lands in, as the trace names them.
    static val traceNames() {
        val kinds = val::array();
        for (const char* kind : stepKinds)
            kinds.call<void>("push", val(kind));
        val fields = val::array();
        for (const char* field : fieldNames)
            fields.call<void>("push", val(field));
        val result = val::object();
        result.set("kinds", kinds);
        result.set("fields", fields);
        return result;
    }

    // For the tests: while on, each step's frames and their variables, read straight from the
    // frames as the step is recorded, are written as lines of text, "function(name=value,...)"
    // for each frame, outermost first, joined by " > ": what the trace's steps must say.
    void setPrinting(bool on) {
        printed = val::array();
        if (on)
            recording.setPrinter(&Session::print, this);
        else
            recording.setPrinter(nullptr, nullptr);
    }
    [[nodiscard]] val printedSteps() const { return printed; }

    // Recording is on unless the page turns it off (the benchmark does, to time a member without).
    void setRecording(bool on) { recording.setOn(on); }
    // Counting only: the page's own session, which counts each member's steps and leaves its trace
    // to a replay, made when it is asked for (bindings.js).
    void setCounting(bool only) { recording.setCounting(only); }

private:
    template <class Run> std::string captured(Run run) {
        const Capture capture;
        printed = val::array();
        recording.start(&a, &b, { emscripten_stack_get_end(), emscripten_stack_get_base() });
        try {
            run();
        } catch (...) {
            Recording::stop();
            throw;
        }
        Recording::stop();
        return capture.str();
    }

    // Bytes, copied: a JavaScript string made from them here would be decoded a byte at a time,
    // ten times as long as the page's one TextDecoder for all of them.
    static void hand(void* of, const char* bytes, std::size_t size) {
        const auto* const data =
            reinterpret_cast<const unsigned char*>(bytes); // NOLINT(*-reinterpret-cast)
        static_cast<val*>(of)->call<void>(
            "push", val::global("Uint8Array").new_(emscripten::typed_memory_view(size, data)));
    }

    static void print(void* of) {
        auto& self = *static_cast<Session*>(of);
        std::array<const dll::observe::Frame*, Recording::maxDepth> chain {};
        std::size_t depth = 0;
        for (const dll::observe::Frame* at = dll::observe::Frame::innermost;
             at != nullptr && depth < chain.size(); at = at->caller)
            chain.at(depth++) = at;
        std::array<char, 2048> line {};
        std::size_t used = 0;
        const auto put = [&](const char* text, std::size_t length) {
            for (std::size_t at = 0; at < length && used + 1 < line.size(); ++at)
                line.at(used++) = text[at];
        };
        for (std::size_t k = depth; k-- > 0;) {
            const dll::observe::Frame& frame = *chain.at(k);
            put(frame.name, std::strlen(frame.name));
            put("(", 1);
            std::array<const dll::observe::Watch*, Recording::maxVariables> watched {};
            std::size_t count = 0;
            for (const dll::observe::Watch* watch = frame.watches;
                 watch != nullptr && count < watched.size(); watch = watch->older)
                watched.at(count++) = watch;
            for (std::size_t v = count; v-- > 0;) {
                const dll::observe::Watch& watch = *watched.at(v);
                put(watch.name, watch.length);
                const std::intptr_t value = watch.read(watch.address);
                std::array<char, 24> digits {};
                const char* end = digits.data();
                if (watch.pointer && value == 0) {
                    put("=null", 5);
                } else {
                    end = std::to_chars(
                              digits.data(), digits.data() + digits.size(),
                              watch.pointer
                                  ? static_cast<std::intptr_t>(static_cast<std::uint32_t>(value))
                                  : static_cast<std::intptr_t>(static_cast<std::int32_t>(value)))
                              .ptr;
                    put("=", 1);
                    put(digits.data(), static_cast<std::size_t>(end - digits.data()));
                }
                if (v > 0)
                    put(",", 1);
            }
            put(")", 1);
            if (k > 0)
                put(" > ", 3);
        }
        line.at(used) = '\0';
        self.printed.call<void>("push", val(static_cast<const char*>(line.data())));
    }

    DLL& of(Which which) { return which == Which::A ? a : b; }
    [[nodiscard]] const DLL& of(Which which) const { return which == Which::A ? a : b; }

    DLL a;
    DLL b;
    Recording recording;
    // The rooms take 64 KB together, made once with the session: the lists' first nodes stand
    // below 16 MB, and a heap grown past it gives addresses of more digits.
    std::vector<char> textBuffer = std::vector<char>(std::size_t { 1 } << 15);
    // A snapshot's, as long as the longest: drawLimit nodes, and one more of a broken chain.
    std::vector<std::uint32_t> shotLinks = reserved<std::uint32_t>(3 * (drawLimit + 1));
    std::vector<std::int32_t> shotValues = reserved<std::int32_t>(drawLimit + 1);
    val printed { val::array() };
};

} // namespace

// Out of line: inlined into each point, it made the member slower even with recording off.
[[gnu::noinline]] void dll::observe::observed(const Event& event) noexcept {
    Recording::hear(event);
}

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
        .function("trace", &Session::trace)
        .function("eventCount", &Session::eventCount)
        .function("recorded", &Session::recorded)
        .function("setRecording", &Session::setRecording)
        .function("setCounting", &Session::setCounting)
        .function("setPrinting", &Session::setPrinting)
        .function("printedSteps", &Session::printedSteps)
        .class_function("headerSources", &Session::headerSources)
        .class_function("traceNames", &Session::traceNames);
}
