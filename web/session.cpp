// The page's module: two lists, A and B, run by the list's own members, and a snapshot of each
// list's real nodes for the page to draw. Every operation hands back what it wrote to std::cout.
#include "DoubleEndedLinkedList.hpp"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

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

std::uint32_t addressOf(const Node* node) {
    // A wasm32 address: the page shows it and keys each node's box by it.
    // NOLINTNEXTLINE(*-reinterpret-cast)
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(node));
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

private:
    template <class Run> static std::string captured(Run run) {
        const Capture capture;
        run();
        return capture.str();
    }

    DLL& of(Which which) { return which == Which::A ? a : b; }
    [[nodiscard]] const DLL& of(Which which) const { return which == Which::A ? a : b; }

    DLL a;
    DLL b;
};

} // namespace

EMSCRIPTEN_BINDINGS(list_session) {
    emscripten::constant("drawLimit", drawLimit);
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
        .function("snapshot", &Session::snapshot);
}
