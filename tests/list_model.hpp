// A reference model of the list on std::list, and a replay of one operation sequence against
// both, shared by the differential test and the fuzzer.
#ifndef LIST_MODEL_HPP
#define LIST_MODEL_HPP

#include "DoubleEndedLinkedList.hpp"
#include "list_checks.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What the list should hold, and what each call should print.
class ListModel {
public:
    std::string insert(int value) {
        values.push_back(value);
        return "";
    }

    [[nodiscard]] std::string display() const {
        std::string line;
        for (int value : values)
            line += std::to_string(value) + "->";
        return line + "\n";
    }

    std::string deletePosition(int index) {
        if (index < 0 || index >= length())
            return "Invalid Index\n";
        values.erase(std::next(values.begin(), index));
        return "";
    }

    std::string deleteValue(int value) {
        auto match = std::find(values.begin(), values.end(), value);
        if (match != values.end())
            values.erase(match);
        return "";
    }

    [[nodiscard]] int length() const { return static_cast<int>(values.size()); }
    [[nodiscard]] const std::list<int>& contents() const { return values; }
    // The operations with no output of their own are applied to the std::list directly.
    std::list<int>& edit() { return values; }

private:
    std::list<int> values;
};

// The names of the operations from Reverse on.
constexpr std::array<const char*, 20> laterNames {
    "reverse",     "sort",          "merge",     "splice",        "spliceWithin",
    "spliceBack",  "remove",        "remove_if", "unique",        "fillOther",
    "copyToOther", "copyFromOther", "assign(n)", "assign(range)", "resize",
    "insert(n)",   "insert(range)", "insertOwn", "emplace",       "compare"
};

// The orders sort and merge use, and the predicates of remove_if and unique, by number.
constexpr int orderCount = 3;
inline bool ordered(int order, int a, int b) {
    switch (order) {
    case 0:
        return a < b;
    case 1:
        return a > b;
    default:
        return a / 2 < b / 2; // pairs of values tie, which shows stability
    }
}
inline bool picked(int predicate, int value) {
    return predicate == 0 ? value % 2 == 0 : value < 0;
}
inline bool alike(int predicate, int a, int b) {
    return predicate == 0 ? a == b : a / 2 == b / 2;
}

struct Operation {
    enum Kind {
        Insert,
        Display,
        DeletePosition,
        DeleteValue,
        InsertAt,   // a value before the node at a position (the length: end())
        EraseAt,    // the node at a position
        EraseRange, // from a position, `extra` nodes
        PushFront,
        PopFront,
        PopBack,
        Clear,
        Assign, // the list replaced by one built from `extra` copies of the value and its
                // successors
        Reverse,
        Sort,          // by the order numbered `argument`
        Merge,         // both lists sorted by order `argument`, then the other merged in
        Splice,        // before `argument`, the other's `extra`.. for `third` nodes (-1: all)
        SpliceWithin,  // before `argument`, this list's `extra`.. for `third` nodes
        SpliceBack,    // `third` of this list's nodes from `extra` on, to the other's end
        Remove,        // every node holding the value
        RemoveIf,      // by the predicate numbered `argument`
        Unique,        // by the predicate numbered `argument`
        FillOther,     // `extra` values from `argument` on, appended to the other list
        CopyToOther,   // the other list made a copy of this one: assigned (`argument` even) or
                       // copy-constructed and moved in
        CopyFromOther, // this list assigned a copy of the other (`argument` odd: of itself)
        AssignCount,   // assign(`extra`, `argument`)
        AssignRange,   // assign of `extra` values from `argument` on
        Resize,        // resize(`extra`, `argument`)
        InsertCount,   // before `argument`, `third` copies of `extra`
        InsertRange,   // before `argument`, `third` values from `extra` on
        InsertOwn,     // before `argument`, a copy of this list's `extra`.. for `third` nodes
        Emplace,       // `extra` before `argument`, or at an end (`third` 1: front, 2: back)
        Compare,       // this list and the other by ==, !=, <, <=, > and >=
    } kind { Display };
    int argument { 0 };
    int extra { 0 };
    int third { 0 };

    [[nodiscard]] std::string text() const {
        const std::string arguments = "(" + std::to_string(argument) +
                                      (kind >= EraseRange ? ", " + std::to_string(extra) : "") +
                                      ")";
        switch (kind) {
        case Insert:
            return "insert" + arguments;
        case Display:
            return "display()";
        case DeletePosition:
            return "deletePosition" + arguments;
        case DeleteValue:
            return "deleteValue" + arguments;
        case InsertAt:
            return "insert(at " + std::to_string(argument) + ", " + std::to_string(extra) + ")";
        case EraseAt:
            return "erase(at " + std::to_string(argument) + ")";
        case EraseRange:
            return "erase(at " + std::to_string(argument) + ", " + std::to_string(extra) +
                   " nodes)";
        case PushFront:
            return "push_front(" + std::to_string(argument) + ")";
        case PopFront:
            return "pop_front()";
        case PopBack:
            return "pop_back()";
        case Clear:
            return "clear()";
        case Assign:
            return "list = DLL(range of " + std::to_string(extra) + " from " +
                   std::to_string(argument) + ")";
        default:
            return laterNames.at(static_cast<std::size_t>(kind - Reverse)) + std::string("(") +
                   std::to_string(argument) + ", " + std::to_string(extra) + ", " +
                   std::to_string(third) + ")";
        }
        return "?";
    }
};

// Reads bytes as arguments; past the end it reads zeros.
class ByteReader {
public:
    ByteReader(const std::uint8_t* bytes, std::size_t count)
        : data { bytes }
        , size { count } {}

    [[nodiscard]] bool empty() const { return position >= size; }
    std::uint8_t byte() { return empty() ? 0 : data[position++]; }
    std::uint32_t word() {
        std::uint32_t word = 0;
        for (int i = 0; i < 4; ++i)
            word = word << 8U | byte();
        return word;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position { 0 };
};

// Small values dominate, so that duplicates are common; the extremes and any int also appear.
inline int chooseValue(ByteReader& in) {
    const int pick = in.byte();
    if (pick < 200)
        return pick % 9 - 4;
    if (pick < 210)
        return INT_MIN;
    if (pick < 220)
        return INT_MAX;
    return static_cast<int>(in.word());
}

// Indexes around both ends and far outside them, as often as ones inside.
inline int chooseIndex(ByteReader& in, int length) {
    switch (in.byte() % 8) {
    case 0:
        return 0;
    case 1:
        return length - 1;
    case 2:
        return length;
    case 3:
        return length + 1;
    case 4:
        return -1;
    case 5:
        return INT_MIN;
    case 6:
        return INT_MAX;
    default:
        return length > 0 ? static_cast<int>(in.word() % static_cast<std::uint32_t>(length))
                          : static_cast<int>(in.word());
    }
}

// A position inside the list, or at its end when `withEnd`; the list must not be empty unless
// withEnd.
inline int choosePosition(ByteReader& in, int length, bool withEnd) {
    const auto count = static_cast<std::uint32_t>(length + (withEnd ? 1 : 0));
    return static_cast<int>(static_cast<std::uint32_t>(chooseIndex(in, length)) % count);
}

// The values of a range to build a list from: `count` values from `from` on, ascending.
inline std::vector<int> rangeOf(int from, int count) {
    std::vector<int> values(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        values[static_cast<std::size_t>(i)] = from + i % 5; // some repeat
    return values;
}

constexpr int copyLimit = 1000; // the longest list that is copied

// The next operation, drawn from the input with the model's state in view.
inline Operation nextOperation(ByteReader& in, const ListModel& model, int otherLength = 0) {
    const int length = model.length();
    switch (in.byte() % 36) {
    case 0:
    case 1:
    case 2:
        return { Operation::Insert, chooseValue(in) };
    case 3:
        return { Operation::Display, 0 };
    case 4:
    case 5:
        return { Operation::DeletePosition, chooseIndex(in, length) };
    case 6:
    case 7:
        if (in.byte() % 2 == 0 && length > 0) { // a value the list holds
            const auto position = static_cast<std::uint32_t>(choosePosition(in, length, false));
            return { Operation::DeleteValue, *std::next(model.contents().begin(), position) };
        }
        return { Operation::DeleteValue, chooseValue(in) };
    case 8:
    case 9: {
        const int position = choosePosition(in, length, true);
        return { Operation::InsertAt, position, chooseValue(in) };
    }
    case 10:
        if (length == 0)
            return { Operation::PushFront, chooseValue(in) };
        return { Operation::EraseAt, choosePosition(in, length, false) };
    case 11: {
        const int from = choosePosition(in, length, true);
        return { Operation::EraseRange, from, in.byte() % (length - from + 1) };
    }
    case 12:
        return { Operation::PushFront, chooseValue(in) };
    case 13:
        if (length == 0)
            return { Operation::Insert, chooseValue(in) };
        return { in.byte() % 2 == 0 ? Operation::PopFront : Operation::PopBack, 0 };
    case 14:
        if (in.byte() % 4 != 0) // kept rare, so that lists grow
            return { Operation::Display, 0 };
        return { Operation::Clear, 0 };
    case 15:
        return { Operation::Assign, chooseValue(in) % 1000, in.byte() % 8 };
    case 16:
        return { Operation::Reverse, 0 };
    case 17:
        return { Operation::Sort, in.byte() % orderCount };
    case 18:
        return { Operation::Merge, in.byte() % orderCount };
    case 19: {
        const int pos = choosePosition(in, length, true);
        if (otherLength == 0 || in.byte() % 4 == 0)
            return { Operation::Splice, pos, 0, -1 };
        const int from = choosePosition(in, otherLength, false);
        return { Operation::Splice, pos, from, in.byte() % (otherLength - from + 1) };
    }
    case 20: {
        if (length == 0)
            return { Operation::Reverse, 0 };
        const int from = choosePosition(in, length, false);
        const int count = in.byte() % (length - from + 1);
        // A position outside [from, from + count), as splice asks.
        int pos = choosePosition(in, length - count + 1, false);
        if (pos >= from)
            pos += count;
        return { Operation::SpliceWithin, pos, from, count };
    }
    case 21: {
        if (length == 0)
            return { Operation::FillOther, chooseValue(in) % 1000, in.byte() % 8 };
        const int from = choosePosition(in, length, false);
        return { Operation::SpliceBack, 0, from, in.byte() % (length - from + 1) };
    }
    case 22:
        if (in.byte() % 2 == 0 && length > 0) {
            const auto position = static_cast<std::uint32_t>(choosePosition(in, length, false));
            return { Operation::Remove, *std::next(model.contents().begin(), position) };
        }
        return { Operation::Remove, chooseValue(in) };
    case 23:
        return { Operation::RemoveIf, in.byte() % 2 };
    case 24:
        return { Operation::Unique, in.byte() % 2 };
    case 25:
        return { Operation::FillOther, chooseValue(in) % 1000, in.byte() % 8 };
    // A copy followed by a merge or a splice doubles the nodes, so long lists are compared
    // instead of copied, and an own-range insert takes a few nodes, as the other inserts do:
    // otherwise a few such steps would outgrow any run.
    case 26:
        if (length > copyLimit)
            return { Operation::Compare, 0 };
        return { Operation::CopyToOther, in.byte() % 2 };
    case 27:
        if (otherLength > copyLimit)
            return { Operation::Compare, 0 };
        return { Operation::CopyFromOther, in.byte() % 2 };
    case 28:
        return { Operation::AssignCount, chooseValue(in), in.byte() % 8 };
    case 29:
        return { Operation::AssignRange, chooseValue(in) % 1000, in.byte() % 8 };
    case 30:
        return { Operation::Resize, chooseValue(in), in.byte() % (length + 4) };
    case 31: {
        const int pos = choosePosition(in, length, true);
        return { Operation::InsertCount, pos, chooseValue(in), in.byte() % 4 };
    }
    case 32: {
        const int pos = choosePosition(in, length, true);
        return { Operation::InsertRange, pos, chooseValue(in) % 1000, in.byte() % 4 };
    }
    case 33: {
        const int pos = choosePosition(in, length, true);
        const int from = choosePosition(in, length, true);
        return { Operation::InsertOwn, pos, from, in.byte() % (std::min(length - from, 7) + 1) };
    }
    case 34:
        return { Operation::Emplace, choosePosition(in, length, true), chooseValue(in),
                 in.byte() % 3 };
    default:
        return { Operation::Compare, 0 };
    }
}

// Applies operations to a list and to the model side by side.
class Replay {
public:
    // What went wrong, or "" when the list printed and holds what the model predicts.
    std::string step(const Operation& op) {
        std::string expected;
        switch (op.kind) {
        case Operation::Insert:
            list.insert(op.argument);
            expected = model.insert(op.argument);
            break;
        case Operation::Display:
            list.display();
            expected = model.display();
            break;
        case Operation::DeletePosition:
            list.deletePosition(op.argument);
            expected = model.deletePosition(op.argument);
            break;
        case Operation::DeleteValue:
            list.deleteValue(op.argument);
            expected = model.deleteValue(op.argument);
            break;
        default:
            if (std::string fault = edit(op); !fault.empty())
                return op.text() + ": " + fault;
            break;
        }
        if (std::string unflushed = out.flushFault(); !unflushed.empty())
            return op.text() + ": " + unflushed;
        const std::string printed = out.take();
        if (printed != expected)
            return op.text() + " printed \"" + printed + "\", expected \"" + expected + "\"";
        if (std::string broken = brokenInvariant(list); !broken.empty())
            return op.text() + " broke an invariant: " + broken;
        const std::list<int>& values = model.contents();
        if (!std::equal(list.begin(), list.end(), values.begin(), values.end()))
            return op.text() + " left values, walked forwards, that differ from the model's " +
                   model.display();
        if (!std::equal(list.crbegin(), list.crend(), values.rbegin(), values.rend()))
            return op.text() + " left values, walked backwards, that differ from the model's " +
                   model.display();
        return "";
    }

    [[nodiscard]] const ListModel& reference() const { return model; }
    [[nodiscard]] int otherLength() const { return other.getLength(); }

private:
    // The operations that print nothing, reached through iterators where they take a position.
    std::string edit(const Operation& op) {
        std::list<int>& values = model.edit();
        const auto at = [&](int position) { return std::next(list.begin(), position); };
        const auto modelAt = [&](int position) { return std::next(values.begin(), position); };
        switch (op.kind) {
        case Operation::InsertAt: {
            const auto made = list.insert(at(op.argument), op.extra);
            values.insert(modelAt(op.argument), op.extra);
            if (std::distance(list.begin(), made) != op.argument || *made != op.extra)
                return "the iterator returned is not at the new node";
            break;
        }
        case Operation::EraseAt: {
            const auto after = list.erase(at(op.argument));
            values.erase(modelAt(op.argument));
            if (std::distance(list.begin(), after) != op.argument)
                return "the iterator returned is not the one after the removed node";
            break;
        }
        case Operation::EraseRange: {
            const auto after = list.erase(at(op.argument), at(op.argument + op.extra));
            values.erase(modelAt(op.argument), modelAt(op.argument + op.extra));
            if (std::distance(list.begin(), after) != op.argument)
                return "the iterator returned is not the one after the range";
            break;
        }
        case Operation::PushFront:
            list.push_front(op.argument);
            values.push_front(op.argument);
            break;
        case Operation::PopFront:
            list.pop_front();
            values.pop_front();
            break;
        case Operation::PopBack:
            list.pop_back();
            values.pop_back();
            break;
        case Operation::Clear:
            list.clear();
            values.clear();
            break;
        case Operation::Assign: {
            const std::vector<int> range = rangeOf(op.argument, op.extra);
            list = DLL(range.begin(), range.end());
            values.assign(range.begin(), range.end());
            break;
        }
        case Operation::AssignCount:
            list.assign(static_cast<std::size_t>(op.extra), op.argument);
            values.assign(static_cast<std::size_t>(op.extra), op.argument);
            break;
        case Operation::AssignRange: {
            const std::vector<int> range = rangeOf(op.argument, op.extra);
            list.assign(range.begin(), range.end());
            values.assign(range.begin(), range.end());
            break;
        }
        case Operation::Resize:
            list.resize(static_cast<std::size_t>(op.extra), op.argument);
            values.resize(static_cast<std::size_t>(op.extra), op.argument);
            break;
        case Operation::InsertCount:
        case Operation::InsertRange:
        case Operation::InsertOwn:
        case Operation::Emplace:
            if (std::string fault = insertMany(op); !fault.empty())
                return fault;
            break;
        case Operation::CopyToOther:
        case Operation::CopyFromOther:
        case Operation::Compare:
            if (std::string fault = copyOrCompare(op); !fault.empty())
                return fault;
            break;
        default:
            return relink(op);
        }
        if (!values.empty() && (list.front() != values.front() || list.back() != values.back()))
            return "front() or back() differs from the model's";
        return "";
    }

    // The inserts of many nodes and emplace, each returning the first node it made, or pos.
    std::string insertMany(const Operation& op) {
        std::list<int>& values = model.edit();
        const auto at = [](auto& l, int position) { return std::next(l.begin(), position); };
        const auto count = static_cast<std::size_t>(op.third);
        DLL::iterator made;
        std::list<int>::iterator modelMade;
        switch (op.kind) {
        case Operation::InsertCount:
            made = list.insert(at(list, op.argument), count, op.extra);
            modelMade = values.insert(at(values, op.argument), count, op.extra);
            break;
        case Operation::InsertRange: {
            const std::vector<int> range = rangeOf(op.extra, op.third);
            made = list.insert(at(list, op.argument), range.begin(), range.end());
            modelMade = values.insert(at(values, op.argument), range.begin(), range.end());
            break;
        }
        case Operation::InsertOwn:
            made = list.insert(at(list, op.argument), at(list, op.extra),
                               at(list, op.extra + op.third));
            modelMade = values.insert(at(values, op.argument), at(values, op.extra),
                                      at(values, op.extra + op.third));
            break;
        default: { // Emplace
            if (op.third != 0) {
                int& value =
                    op.third == 1 ? list.emplace_front(op.extra) : list.emplace_back(op.extra);
                values.emplace(op.third == 1 ? values.begin() : values.end(), op.extra);
                if (&value != &(op.third == 1 ? list.front() : list.back()))
                    return "the reference returned is not to the new end";
                return "";
            }
            made = list.emplace(at(list, op.argument), op.extra);
            modelMade = values.emplace(at(values, op.argument), op.extra);
        }
        }
        if (std::distance(list.begin(), made) != std::distance(values.begin(), modelMade))
            return "the iterator returned is not at the first new node, or pos";
        return "";
    }

    // Copies between the two lists, and their comparison, which copies nothing.
    std::string copyOrCompare(const Operation& op) {
        std::list<int>& values = model.edit();
        if (op.kind == Operation::Compare) {
            const std::list<int>& a = values;
            const std::list<int>& b = otherValues;
            const bool same = (list == other) == (a == b) && (list != other) == (a != b) &&
                              (list < other) == (a < b) && (list <= other) == (a <= b) &&
                              (list > other) == (a > b) && (list >= other) == (a >= b);
            return same ? "" : "a comparison with the other list differs from the model's";
        }
        if (op.kind == Operation::CopyFromOther) {
            const DLL& source = op.argument % 2 == 0 ? other : list;
            list = source;
            values = op.argument % 2 == 0 ? otherValues : values;
            return "";
        }
        if (op.argument % 2 == 0) {
            other = list;
        } else {
            DLL copy { list };
            other = std::move(copy);
        }
        otherValues = values;
        if (std::string broken = brokenInvariant(other); !broken.empty())
            return "broke an invariant of the copy: " + broken;
        if (!std::equal(other.begin(), other.end(), otherValues.begin(), otherValues.end()))
            return "the copy's values differ from the model's";
        return "";
    }

    // The operations that move nodes. Iterators taken before must stay on their values; and
    // the second list, which gives and takes nodes, is checked as the first one is.
    std::string relink(const Operation& op) {
        std::list<int>& values = model.edit();
        std::vector<std::pair<DLL::const_iterator, int>> held;
        for (const DLL* of : { &list, &other })
            for (auto it = of->begin(); it != of->end(); ++it)
                held.emplace_back(it, *it);
        const auto order = [&op](int a, int b) { return ordered(op.argument, a, b); };
        const auto at = [](auto& l, int position) { return std::next(l.begin(), position); };
        const std::size_t before = values.size();
        std::optional<std::size_t> removed; // what remove, remove_if and unique say they did
        switch (op.kind) {
        case Operation::Reverse:
            list.reverse();
            values.reverse();
            break;
        case Operation::Sort:
            list.sort(order);
            values.sort(order);
            break;
        case Operation::Merge:
            list.sort(order);
            values.sort(order);
            other.sort(order);
            otherValues.sort(order);
            list.merge(other, order);
            values.merge(otherValues, order);
            break;
        case Operation::Splice:
            if (op.third < 0) {
                list.splice(at(list, op.argument), other);
                values.splice(at(values, op.argument), otherValues);
            } else if (op.third == 1) {
                list.splice(at(list, op.argument), other, at(other, op.extra));
                values.splice(at(values, op.argument), otherValues, at(otherValues, op.extra));
            } else {
                list.splice(at(list, op.argument), other, at(other, op.extra),
                            at(other, op.extra + op.third));
                values.splice(at(values, op.argument), otherValues, at(otherValues, op.extra),
                              at(otherValues, op.extra + op.third));
            }
            break;
        case Operation::SpliceWithin:
            list.splice(at(list, op.argument), list, at(list, op.extra),
                        at(list, op.extra + op.third));
            values.splice(at(values, op.argument), values, at(values, op.extra),
                          at(values, op.extra + op.third));
            break;
        case Operation::SpliceBack:
            other.splice(other.cend(), list, at(list, op.extra), at(list, op.extra + op.third));
            otherValues.splice(otherValues.end(), values, at(values, op.extra),
                               at(values, op.extra + op.third));
            break;
        case Operation::Remove:
            removed = list.remove(op.argument);
            values.remove(op.argument);
            break;
        case Operation::RemoveIf: {
            const auto pred = [&op](int value) { return picked(op.argument, value); };
            removed = list.remove_if(pred);
            values.remove_if(pred);
            break;
        }
        case Operation::Unique: {
            const auto pred = [&op](int a, int b) { return alike(op.argument, a, b); };
            removed = list.unique(pred);
            values.unique(pred);
            break;
        }
        case Operation::FillOther:
            for (int value : rangeOf(op.argument, op.extra)) {
                other.push_back(value);
                otherValues.push_back(value);
            }
            break;
        default:
            return "not an operation";
        }
        if (removed && *removed != before - values.size())
            return "said it removed " + std::to_string(*removed) + " nodes, not " +
                   std::to_string(before - values.size());
        if (removed.value_or(0) == 0) // no node went, so every iterator is valid
            for (const auto& [it, value] : held)
                if (*it != value)
                    return "an iterator lost its value";
        if (std::string broken = brokenInvariant(other); !broken.empty())
            return "broke an invariant of the other list: " + broken;
        if (!std::equal(other.begin(), other.end(), otherValues.begin(), otherValues.end()) ||
            !std::equal(other.rbegin(), other.rend(), otherValues.rbegin(), otherValues.rend()))
            return "left the other list's values unlike the model's";
        return "";
    }

    CoutCapture out; // first in, last out: the list must not print to the real std::cout
    DLL list;
    ListModel model;
    DLL other; // gives nodes to the list and takes them
    std::list<int> otherValues;
};

#endif
