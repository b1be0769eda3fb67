// The part of sort that works on an array of entries, with no list: the insertion sort of a
// short array and the radix sort's passes must give what std::stable_sort gives, equal values
// in their entries' order. An entry's step is its place in the input, so the order of equal
// values is seen.
#include "DoubleEndedLinkedListSort.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using dll::detail::SortEntry;
using Values = std::vector<int>;
using Sorted = std::vector<std::pair<int, std::int32_t>>;

std::vector<SortEntry> entriesOf(const Values& values) {
    std::vector<SortEntry> entries;
    for (const int value : values)
        entries.push_back({ value, static_cast<std::int32_t>(entries.size()) });
    return entries;
}

Sorted pairsOf(const SortEntry* from, const SortEntry* past) {
    Sorted pairs;
    for (; from != past; ++from)
        pairs.emplace_back(from->value, from->step);
    return pairs;
}

template <class Compare> Sorted stablySorted(const Values& values, Compare comp) {
    std::vector<SortEntry> entries = entriesOf(values);
    std::stable_sort(
        entries.begin(), entries.end(),
        [&comp](const SortEntry& a, const SortEntry& b) { return comp(a.value, b.value); });
    return pairsOf(entries.data(), entries.data() + entries.size());
}

// Values of every kind the passes treat apart, `count` of each.
struct Input {
    std::string name;
    Values values;
};
std::vector<Input> inputsOf(std::size_t count) {
    std::mt19937 random { 7 }; // NOLINT(cert-msc32-c,cert-msc51-cpp): the same values each run
    const auto make = [&](auto value) {
        Values values(count);
        for (int& each : values)
            each = value();
        return values;
    };
    const std::array<int, 9> picks {
        INT_MIN, INT_MAX, -1, 0, 1, INT_MIN + 1, INT_MAX - 1, 256, -256
    };
    return {
        { "any int", make([&] { return static_cast<int>(random()); }) },
        { "few values, many repeats", make([&] { return static_cast<int>(random() % 5) - 2; }) },
        { "extremes", make([&] { return picks.at(random() % picks.size()); }) },
        { "only the lowest byte differs", make([&] { return static_cast<int>(random() % 256); }) },
        { "only the highest byte differs",
          make([&] { return static_cast<int>(random() % 256 << 24); }) },
        { "the middle bytes shared",
          make([&] { return static_cast<int>(random() % 4 << 24 | random() % 4); }) },
        { "all equal", Values(count, INT_MIN) },
    };
}

// The array's lengths where the passes change: none but the top one, the lists sorted on the
// stack and those just past, and either side of the length moved from both ends, odd and even.
constexpr std::size_t shortArray = dll::detail::smallSort;
constexpr std::size_t twoEnded = dll::detail::twoEndedScatter;
const std::array<std::size_t, 9> radixLengths {
    1, 2, 3, shortArray, shortArray + 1, twoEnded - 1, twoEnded, twoEnded + 1, twoEnded + 2
};

// Entries with their digits counted, as the list gathers them, and the spare array the passes
// move them to and fro.
template <bool Descending> struct RadixArrays {
    explicit RadixArrays(const Values& values)
        : entries { entriesOf(values) }
        , spare(entries.size()) {
        for (const SortEntry& entry : entries)
            dll::detail::countDigits<Descending>(counts, entry);
    }
    std::size_t sortBelowTop() {
        return dll::detail::sortBelowTop<Descending>(from, to, entries.size(), counts);
    }

    std::vector<SortEntry> entries;
    std::vector<SortEntry> spare;
    dll::detail::DigitCounts counts {};
    SortEntry* from { entries.data() };
    SortEntry* to { spare.data() };
};

// The whole radix sort of an array, as the list makes it but for the top digit's pass, which
// the list makes by linking nodes and this by one more scatter.
template <bool Descending> Sorted radixSorted(const Values& values) {
    RadixArrays<Descending> arrays { values };
    const std::size_t count = values.size();
    const std::size_t top = arrays.sortBelowTop();
    if (top > 0) {
        dll::detail::scatter<Descending>(arrays.from, arrays.to, count, top - 1,
                                         arrays.counts.at(top - 1).data());
        std::swap(arrays.from, arrays.to);
    }
    return pairsOf(arrays.from, arrays.from + count);
}

TEST(RadixSort, GivesWhatAStableSortGivesAscendingAndDescending) {
    for (const std::size_t length : radixLengths) {
        for (const Input& input : inputsOf(length)) {
            SCOPED_TRACE(testing::Message() << length << " entries, " << input.name);
            EXPECT_EQ(radixSorted<false>(input.values), stablySorted(input.values, std::less<> {}));
            EXPECT_EQ(radixSorted<true>(input.values),
                      stablySorted(input.values, std::greater<> {}));
        }
    }
}

// A pass for a digit that every value shares would sort nothing: it is skipped, and so is the
// top digit's, which is the caller's. `from` tells whether the entries moved.
TEST(RadixSort, MakesNoPassForADigitEveryValueShares) {
    struct Case {
        Values values;
        std::size_t top;
        bool moved;
    };
    const std::vector<Case> cases {
        { { 5, 5, 5 }, 0, false },
        { { INT_MIN, INT_MIN }, 0, false },
        { { 3, 1, 2 }, 1, false },
        { { 1 << 24, -(1 << 24), 0 }, 4, false },
        { { 1 << 8, 2 << 8, 0 }, 2, false },
        { { (1 << 24) | 1, 2, (3 << 24) | 1 }, 4, true },
        { { 0x01000304, 0x04000201, 0x02000102 }, 4, false }, // two passes: back where it began
    };
    for (const Case& c : cases) {
        RadixArrays<false> arrays { c.values };
        EXPECT_EQ(arrays.sortBelowTop(), c.top) << testing::PrintToString(c.values);
        EXPECT_EQ(arrays.from, c.moved ? arrays.spare.data() : arrays.entries.data())
            << testing::PrintToString(c.values);
    }
}

// A long array sorts in blocks of one array (Blocks), the gather making the lowest digit's pass
// as the list makes it: every pass, the top digit's chains too, must give what a stable sort
// gives, whatever the digits' counts leave part-filled, and the entries must be read in order
// with the one relinkAhead places on, as the list reads them while linking. The blocks a pass can
// need at once are all there (an assertion in Blocks says so). A block keeps no value, only its
// upper digits and the step, which names the value here.
template <bool Descending> Sorted blockSorted(const Values& values) {
    using dll::detail::Blocks;
    const std::size_t count = values.size();
    std::vector<SortEntry> slots(Blocks::slotsFor(count));
    Blocks blocks { slots.data(), count };
    dll::detail::DigitCounts counts {};
    Blocks::Places places = blocks.beginPass();
    for (std::size_t at = 0; at < count; ++at) {
        const std::uint32_t key = dll::detail::radixKey<Descending>(values[at]);
        dll::detail::countDigits(counts, key);
        blocks.put(places, dll::detail::digitOf(key, 0),
                   Blocks::packed(key, static_cast<std::int32_t>(at)));
    }
    blocks.endPass(counts[0].data());
    const std::size_t top = dll::detail::sortBelowTop<Descending>(blocks, values.front(), counts);
    Sorted sorted;
    if (top == 0) { // all equal: nothing to link
        for (std::size_t at = 0; at < count; ++at)
            sorted.emplace_back(values[at], static_cast<std::int32_t>(at));
        return sorted;
    }
    constexpr std::size_t ahead = 16;
    std::vector<std::int32_t> read;
    std::vector<std::int64_t> fetched; // the step fetched just before each entry, or -1
    std::int64_t soon = -1;
    std::array<std::vector<std::int32_t>, dll::detail::radixBuckets> chains;
    blocks.forEach<ahead>(
        std::max<std::size_t>(top - 1, 1), [&](std::int32_t step) { soon = step; },
        [&](std::int32_t step, std::uint32_t chain) {
            read.push_back(step);
            fetched.push_back(std::exchange(soon, -1));
            chains.at(chain).push_back(step);
        });
    EXPECT_EQ(read.size(), count);
    for (std::size_t at = 0; at < read.size(); ++at) {
        if (fetched[at] < 0)
            continue;
        EXPECT_LT(at + ahead, read.size()) << "an entry past the end, read at " << at;
        if (at + ahead < read.size()) {
            EXPECT_EQ(fetched[at], read[at + ahead]) << "read at " << at;
        }
    }
    const auto unfetched = std::count(fetched.begin(), fetched.end(), -1);
    EXPECT_LE(static_cast<std::size_t>(unfetched), ahead * dll::detail::radixBuckets + ahead)
        << "only near the end of a digit's blocks is no entry fetched ahead";
    for (const std::vector<std::int32_t>& chain : chains)
        for (const std::int32_t step : chain)
            sorted.emplace_back(values.at(static_cast<std::size_t>(step)), step);
    return sorted;
}

TEST(BlockRadixSort, GivesWhatAStableSortGivesAscendingAndDescending) {
    constexpr std::size_t block = dll::detail::blockEntries;
    for (const std::size_t length : { std::size_t { 1 }, block - 1, block, block + 1, twoEnded + 1,
                                      100 * block + 17, std::size_t { 200003 } }) {
        std::vector<Input> inputs = inputsOf(length);
        Values partFilled(length); // every digit's blocks end part-filled, in every pass
        for (std::size_t at = 0; at < length; ++at)
            partFilled[at] = static_cast<int>((at % 256) * 0x01010101U);
        inputs.push_back({ "each digit's blocks part-filled", partFilled });
        for (const Input& input : inputs) {
            SCOPED_TRACE(testing::Message() << length << " entries, " << input.name);
            EXPECT_EQ(blockSorted<false>(input.values), stablySorted(input.values, std::less<> {}));
            EXPECT_EQ(blockSorted<true>(input.values),
                      stablySorted(input.values, std::greater<> {}));
        }
    }
}

// Ties among values that differ, so that a sort that is not stable shows.
const auto byMagnitude = [](int a, int b) {
    return (a < 0 ? -static_cast<long long>(a) : a) < (b < 0 ? -static_cast<long long>(b) : b);
};

template <class Compare> Sorted insertionSorted(const Values& values, Compare comp) {
    std::vector<SortEntry> entries = entriesOf(values);
    dll::detail::insertionSort(entries.data(), entries.size(), comp);
    return pairsOf(entries.data(), entries.data() + entries.size());
}

TEST(InsertionSort, GivesWhatAStableSortGivesInAnyOrder) {
    for (const std::size_t length : std::array<std::size_t, 5> { 0, 1, 2, 3, shortArray }) {
        for (const Input& input : inputsOf(length)) {
            SCOPED_TRACE(testing::Message() << length << " entries, " << input.name);
            EXPECT_EQ(insertionSorted(input.values, std::less<> {}),
                      stablySorted(input.values, std::less<> {}));
            EXPECT_EQ(insertionSorted(input.values, std::greater<> {}),
                      stablySorted(input.values, std::greater<> {}));
            EXPECT_EQ(insertionSorted(input.values, byMagnitude),
                      stablySorted(input.values, byMagnitude));
        }
    }
}

TEST(InsertionSort, KeepsEqualValuesInTheirEntriesOrder) {
    const Values values { 2, -2, 1, 2, -1, -2, 0, 1 };
    EXPECT_EQ(
        insertionSorted(values, byMagnitude),
        (Sorted {
            { 0, 6 }, { 1, 2 }, { -1, 4 }, { 1, 7 }, { 2, 0 }, { -2, 1 }, { 2, 3 }, { -2, 5 } }));
}

} // namespace
