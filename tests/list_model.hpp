// A reference model of the list on std::list, and a replay of one operation sequence against
// both, shared by the differential test and the fuzzer.
#ifndef LIST_MODEL_HPP
#define LIST_MODEL_HPP

#include "DoubleEndedLinkedList.hpp"
#include "list_checks.hpp"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <string>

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

private:
    std::list<int> values;
};

struct Operation {
    enum Kind { Insert, Display, DeletePosition, DeleteValue } kind;
    int argument;

    [[nodiscard]] std::string text() const {
        switch (kind) {
        case Insert:
            return "insert(" + std::to_string(argument) + ")";
        case Display:
            return "display()";
        case DeletePosition:
            return "deletePosition(" + std::to_string(argument) + ")";
        case DeleteValue:
            return "deleteValue(" + std::to_string(argument) + ")";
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

// The next operation, drawn from the input with the model's state in view.
inline Operation nextOperation(ByteReader& in, const ListModel& model) {
    switch (in.byte() % 8) {
    case 0:
    case 1:
    case 2:
        return { Operation::Insert, chooseValue(in) };
    case 3:
        return { Operation::Display, 0 };
    case 4:
    case 5:
        return { Operation::DeletePosition, chooseIndex(in, model.length()) };
    default:
        if (in.byte() % 2 == 0 && model.length() > 0) { // a value the list holds
            const auto length = static_cast<std::uint32_t>(model.length());
            const auto position = static_cast<std::uint32_t>(chooseIndex(in, model.length()));
            return { Operation::DeleteValue,
                     *std::next(model.contents().begin(), position % length) };
        }
        return { Operation::DeleteValue, chooseValue(in) };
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

private:
    CoutCapture out; // first in, last out: the list must not print to the real std::cout
    DLL list;
    ListModel model;
};

#endif
