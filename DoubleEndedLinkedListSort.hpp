// What DLL::sort does on its array of entries, which holds no node: the entry, the insertion
// sort of a short array, and the radix sort's keys, digit counts and passes. DLL::sort
// (DoubleEndedLinkedListOperations.hpp) gathers the entries from the nodes and relinks the nodes
// in their order. Included by DoubleEndedLinkedList.hpp, which is the header to include.
#ifndef DOUBLE_ENDED_LINKED_LIST_SORT_HPP
#define DOUBLE_ENDED_LINKED_LIST_SORT_HPP

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

#include "DoubleEndedLinkedListObserve.hpp"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace dll::detail {

// A node's value, so that sorting reads no node, beside its node's place as the list gives it (a
// distance from its first node): 8 bytes, not the 16 a pointer would make it, so every pass of
// the radix sort moves half as much.
struct SortEntry {
    int value;
    std::int32_t step;
};

// Lists this short sort on the stack, by insertion; longer ones by radix or, for other orders,
// by std::stable_sort (both measured no faster than insertion below about 100 nodes).
inline constexpr int smallSort = 96;

// comp(a, b) on copies of the entries' values, so that a comparison that takes int& is served
// as std::list serves it, and none can change an entry.
template <class Compare> bool comesBefore(Compare& comp, int a, int b) {
    return comp(a, b);
}

// Stable: an entry moves back only past those that go after it.
template <class Compare> void insertionSort(SortEntry* entries, std::size_t count, Compare& comp) {
    if (count < 2)
        return;
    for (SortEntry* next = entries + 1; next != entries + count; ++next) {
        const SortEntry moving = *next;
        SortEntry* at = next;
        for (; at != entries && comesBefore(comp, moving.value, (at - 1)->value); --at)
            *at = *(at - 1);
        *at = moving;
    }
}

// 1 for the ascending orders, -1 for the descending ones, 0 for any other: the known ones sort
// by radix.
template <class Given> constexpr int knownOrder() noexcept {
    using Compare = observe::UntoldOf<Given>;
    if constexpr (std::is_same_v<Compare, std::less<>> || std::is_same_v<Compare, std::less<int>>)
        return 1;
    else if constexpr (std::is_same_v<Compare, std::greater<>> ||
                       std::is_same_v<Compare, std::greater<int>>)
        return -1;
    else
        return 0;
}

// The radix sort's digits: a byte, so four cover an int, and each pass scatters to as few
// places as the processor's buffers and page tables follow well.
inline constexpr std::size_t radixBits = 8;
inline constexpr std::size_t radixDigits = 4;
inline constexpr std::uint32_t radixBuckets = 1U << radixBits;
using DigitCounts = std::array<std::array<std::uint32_t, radixBuckets>, radixDigits>;

// An int's bits as a key whose unsigned order is the int's (or, Descending, its reverse).
template <bool Descending> std::uint32_t radixKey(int value) noexcept {
    const std::uint32_t key = static_cast<std::uint32_t>(value) ^ 0x80000000U;
    return Descending ? ~key : key;
}
inline std::uint32_t digitOf(std::uint32_t key, std::size_t digit) noexcept {
    return (key >> (digit * radixBits)) & (radixBuckets - 1);
}
template <bool Descending>
std::uint32_t digitOf(const SortEntry& entry, std::size_t digit) noexcept {
    return digitOf(radixKey<Descending>(entry.value), digit);
}

// Counts each of the key's digits, as the entries are made.
inline void countDigits(DigitCounts& counts, std::uint32_t key) noexcept {
    // Written out: the compiler keeps a loop over the digits, at twice the instructions.
    static_assert(radixDigits == 4);
    ++counts[0][digitOf(key, 0)];
    ++counts[1][digitOf(key, 1)];
    ++counts[2][digitOf(key, 2)];
    ++counts[3][digitOf(key, 3)];
}
template <bool Descending> void countDigits(DigitCounts& counts, const SortEntry& entry) noexcept {
    countDigits(counts, radixKey<Descending>(entry.value));
}

// Up to this many entries a pass moves them from both ends (measured: lists of 1000 sort in
// about 0.8 of the time, 16k to 64k entries gain nothing clear, and from 100k it costs).
inline constexpr std::size_t twoEndedScatter = 1U << 15;

// One stable pass over count entries: each moves to its digit's next place in `to`, `up` holding
// the digit's count on entry. Entries that share a digit update one place in turn, each update
// waiting for the last, so a short array is moved from both ends at once: the front half upward
// from each digit's first place, the back half downward from one past its last, two chains of
// updates in place of one. A long array only upward: 512 places to write are more than the
// processor's first-level cache follows well once the arrays are beyond its second.
template <bool Descending>
void scatter(const SortEntry* from, SortEntry* to, std::size_t count, std::size_t digit,
             std::uint32_t* up) noexcept {
    std::array<std::uint32_t, radixBuckets> down; // NOLINT(cppcoreguidelines-pro-type-member-init)
    std::uint32_t start = 0;
    for (std::uint32_t each = 0; each < radixBuckets; ++each) {
        start += std::exchange(up[each], start);
        down.at(each) = start;
    }
    const SortEntry* ahead = from;
    const SortEntry* behind = from + count;
    if (count <= twoEndedScatter) {
        for (const SortEntry* const middle = from + count / 2; ahead != middle; ++ahead) {
            to[up[digitOf<Descending>(*ahead, digit)]++] = *ahead;
            --behind;
            to[--down.at(digitOf<Descending>(*behind, digit))] = *behind;
        }
    }
    for (; ahead != behind; ++ahead) // the middle entry of an odd count, or every one
        to[up[digitOf<Descending>(*ahead, digit)]++] = *ahead;
}

// Least significant digit first, each pass stable, over the count (> 0) entries in `from`, whose
// digits `counts` holds: every digit that differs, up to but not including the highest, whose
// pass is the caller's (the list links its nodes straight into that digit's chains). A digit
// that every value shares is skipped. `from` and `to`, two arrays of count, are swapped as the
// passes go, so that `from` ends holding the entries. Returns one past the highest digit that
// differs: 0 when every value is equal and the entries are in order.
template <bool Descending>
std::size_t sortBelowTop(SortEntry*& from, SortEntry*& to, std::size_t count,
                         DigitCounts& counts) noexcept {
    const std::uint32_t key = radixKey<Descending>(from->value);
    const auto shared = [&](std::size_t digit) {
        return counts.at(digit)[digitOf(key, digit)] == count;
    };
    std::size_t top = radixDigits;
    while (top > 0 && shared(top - 1))
        --top;
    for (std::size_t digit = 0; digit + 1 < top; ++digit) {
        if (shared(digit))
            continue;
        scatter<Descending>(from, to, count, digit, counts.at(digit).data());
        std::swap(from, to);
    }
    return top;
}

// Entries in one array, in order, read by linkByDigit: each entry's step and its digit, and the
// step of the entry `Ahead` places later, where there is one, so that its node can be fetched
// early.
template <bool Descending> struct EntryRow {
    const SortEntry* entries;
    std::size_t count;

    template <std::size_t Ahead, class Soon, class Each>
    void forEach(std::size_t digit, Soon soon, Each each) const noexcept {
        const SortEntry* const past = entries + count;
        for (const SortEntry* entry = entries; entry != past; ++entry) {
            if (past - entry > static_cast<std::ptrdiff_t>(Ahead))
                soon(entry[Ahead].step);
            each(entry->step, digitOf<Descending>(*entry, digit));
        }
    }
};

// Long arrays sort in one array, not two: it is cut into blocks, and a pass writes each entry into
// its digit's block, taking for the next block the first one free, which the pass frees as it
// reads them. The entries' blocks and each digit's part-filled one, twice (the blocks being
// read and those being written), are all the memory a pass needs. The gather is the first
// digit's pass (the list's nodes are its input), so no entry needs that digit again: an entry
// here is its step and the key's three upper digits, 7 bytes, 73 to a block of 512 (each
// entry is stored as 8 bytes, the eighth overwritten by the next entry, or the block's last
// byte). So about 7.3 bytes an entry at a million, where two arrays of 8-byte entries take 16.
// Short arrays keep two (twoEndedScatter), which need less than 2 * radixBuckets blocks.
inline constexpr std::size_t blockBytes = 512;
inline constexpr std::size_t packedBytes = 7;
inline constexpr std::size_t blockEntries = (blockBytes - 1) / packedBytes;
static_assert(blockEntries * packedBytes == blockBytes - 1,
              "a full block's next place is its last byte");
inline constexpr std::uint32_t noBlock = UINT32_MAX;

class Blocks {
public:
    // Each digit's next place to write, as a byte offset into the blocks: one at a block's
    // last byte says the digit needs a block (full, or none yet).
    using Places = std::array<std::size_t, radixBuckets>;

    // The slots (SortEntry's) count entries take as blocks: the blocks, one more to align them,
    // and a block's link (an int32_t) each, two to a slot.
    static std::size_t slotsFor(std::size_t count) noexcept {
        const std::size_t blocks = blocksFor(count);
        return (blocks + 1) * (blockBytes / sizeof(SortEntry)) + (blocks + 1) / 2;
    }

    // Room for count entries in aligned(slots), every block free, no entry yet.
    Blocks(SortEntry* slots, std::size_t count) noexcept
        : bytes { aligned(slots) }
        , links { slots + (blocksFor(count) + 1) * (blockBytes / sizeof(SortEntry)) }
        , total { count } {
        for (auto block = static_cast<std::uint32_t>(blocksFor(count)); block-- > 0;)
            release(block);
    }

    // An entry as the blocks keep it: the step, then the key's digits above the lowest.
    static std::uint64_t packed(std::uint32_t key, std::int32_t step) noexcept {
        return std::uint64_t { key >> radixBits } << 32U | static_cast<std::uint32_t>(step);
    }
    static std::int32_t stepOf(std::uint64_t entry) noexcept {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(entry));
    }
    static std::uint32_t digitOf(std::uint64_t entry, std::size_t digit) noexcept {
        return static_cast<std::uint32_t>(entry >> (32 + (digit - 1) * radixBits)) &
               (radixBuckets - 1);
    }

    // A pass's start: no digit has a block.
    Places beginPass() noexcept {
        tails.fill(noBlock);
        newHeads.fill(noBlock);
        Places places {};
        places.fill(blockBytes - 1);
        return places;
    }
    // The entry at the back of its digit's blocks.
    void put(Places& places, std::uint32_t digit, std::uint64_t entry) noexcept {
        std::size_t& at = places.at(digit);
        if (at % blockBytes == blockBytes - 1)
            at = open(digit);
        std::memcpy(bytes + at, &entry, sizeof entry); // NOLINT(*-pointer-arithmetic)
        at += packedBytes;
    }
    // A pass's end: the digits' blocks, byDigit entries each, are the entries in order.
    void endPass(const std::uint32_t* byDigit) noexcept {
        heads = newHeads;
        std::copy(byDigit, byDigit + radixBuckets, counts.begin());
    }

    // One stable pass by digit (> 0), whose counts are `byDigit`. Plain loops here and in
    // forEach: through a lambda's captures, clang read each capture again after every store.
    void pass(std::size_t digit, const std::uint32_t* byDigit) noexcept {
        Places places = beginPass();
        for (std::uint32_t run = 0; run < radixBuckets; ++run) {
            std::uint32_t block = heads.at(run);
            for (std::uint32_t left = counts.at(run); left > 0;) {
                const unsigned char* const from = blockAt(block);
                const std::uint32_t here = std::min<std::uint32_t>(left, blockEntries);
                for (const unsigned char* at = from; at != from + here * packedBytes;
                     at += packedBytes) { // NOLINT(*-pointer-arithmetic)
                    const std::uint64_t entry = entryAt(at);
                    put(places, digitOf(entry, digit), entry);
                }
                left -= here;
                const std::uint32_t next = left > 0 ? linkOf(block) : noBlock;
                release(block); // its link is the free list's now
                block = next;
            }
        }
        endPass(byDigit);
    }

    // Every entry's step and digit, in order, as EntryRow::forEach; `Ahead` does not reach
    // past the next block of the same run.
    template <std::size_t Ahead, class Soon, class Each>
    void forEach(std::size_t digit, Soon soon, Each each) const noexcept {
        static_assert(Ahead <= blockEntries);
        constexpr auto reach = static_cast<std::uint32_t>(Ahead);
        for (std::uint32_t run = 0; run < radixBuckets; ++run) {
            std::uint32_t block = heads.at(run);
            for (std::uint32_t left = counts.at(run); left > 0;) {
                const unsigned char* const from = blockAt(block);
                const std::uint32_t here = std::min<std::uint32_t>(left, blockEntries);
                const std::uint32_t after = left - here; // in the blocks that follow
                const std::uint32_t next = after > 0 ? linkOf(block) : noBlock;
                // Two loops, so that neither tests where its entry ahead lies.
                const std::uint32_t inBlock = here > reach ? here - reach : 0;
                const unsigned char* at = from;
                // NOLINTBEGIN(*-pointer-arithmetic): entries packedBytes apart in a block
                for (; at != from + inBlock * packedBytes; at += packedBytes) {
                    soon(stepOf(entryAt(at + reach * packedBytes)));
                    const std::uint64_t entry = entryAt(at);
                    each(stepOf(entry), digitOf(entry, digit));
                }
                for (std::uint32_t ahead = inBlock + reach - here; at != from + here * packedBytes;
                     at += packedBytes, ++ahead) {
                    if (ahead < after)
                        soon(stepOf(entryAt(blockAt(next) + ahead * packedBytes)));
                    const std::uint64_t entry = entryAt(at);
                    each(stepOf(entry), digitOf(entry, digit));
                }
                // NOLINTEND(*-pointer-arithmetic)
                left = after;
                block = next;
            }
        }
    }

    [[nodiscard]] std::size_t size() const noexcept { return total; }

private:
    static std::size_t blocksFor(std::size_t count) noexcept {
        return (count + blockEntries - 1) / blockEntries + std::size_t { 2 } * radixBuckets + 2;
    }
    // Where the blocks go in slots: its first block boundary.
    static unsigned char* aligned(SortEntry* slots) noexcept {
        // NOLINTNEXTLINE(*-reinterpret-cast): the slots as bytes
        auto* const start = reinterpret_cast<unsigned char*>(slots);
        // NOLINTNEXTLINE(*-reinterpret-cast): the start's offset in its block
        const std::size_t offset = reinterpret_cast<std::uintptr_t>(start) % blockBytes;
        return offset == 0 ? start : start + (blockBytes - offset); // NOLINT(*-pointer-arithmetic)
    }
    static std::uint64_t entryAt(const unsigned char* place) noexcept {
        std::uint64_t entry = 0;
        std::memcpy(&entry, place, sizeof entry);
        return entry;
    }
    // The digit's next block, chained after its last; returns its start.
    std::size_t open(std::uint32_t digit) noexcept {
        const std::uint32_t taken = take();
        if (tails.at(digit) == noBlock)
            newHeads.at(digit) = taken;
        else
            setLink(tails.at(digit), taken);
        tails.at(digit) = taken;
        return std::size_t { taken } * blockBytes;
    }
    [[nodiscard]] unsigned char* blockAt(std::uint32_t block) const noexcept {
        // cppcheck-suppress CastIntegerToAddressAtReturn ; a pointer and an offset
        return bytes + std::size_t { block } * blockBytes; // NOLINT(*-pointer-arithmetic)
    }
    [[nodiscard]] std::uint32_t linkOf(std::uint32_t block) const noexcept {
        const SortEntry& pair = links[block / 2];
        return static_cast<std::uint32_t>((block % 2 == 0) ? pair.value : pair.step);
    }
    void setLink(std::uint32_t block, std::uint32_t to) noexcept {
        SortEntry& pair = links[block / 2];
        ((block % 2 == 0) ? pair.value : pair.step) = static_cast<std::int32_t>(to);
    }
    // The free blocks are chained through their links.
    void release(std::uint32_t block) noexcept {
        setLink(block, freeBlock);
        freeBlock = block;
    }
    std::uint32_t take() noexcept {
        const std::uint32_t block = freeBlock;
        assert(block != noBlock && "blocksFor counts every block a pass holds at once");
        freeBlock = linkOf(block);
        return block;
    }

    unsigned char* bytes;
    SortEntry* links;
    std::size_t total;
    std::uint32_t freeBlock = noBlock;
    std::array<std::uint32_t, radixBuckets> heads {}; // each digit's first block
    std::array<std::uint32_t, radixBuckets> counts {};
    std::array<std::uint32_t, radixBuckets> tails {}; // a pass's: each digit's last block
    std::array<std::uint32_t, radixBuckets> newHeads {};
};

// sortBelowTop's passes on blocks, after the gather's on the lowest digit.
template <bool Descending>
std::size_t sortBelowTop(Blocks& blocks, int firstValue, DigitCounts& counts) noexcept {
    const std::uint32_t key = radixKey<Descending>(firstValue);
    const auto count = static_cast<std::uint32_t>(blocks.size());
    const auto shared = [&](std::size_t digit) {
        return counts.at(digit)[digitOf(key, digit)] == count;
    };
    std::size_t top = radixDigits;
    while (top > 0 && shared(top - 1))
        --top;
    for (std::size_t digit = 1; digit + 1 < top; ++digit) {
        if (!shared(digit))
            blocks.pass(digit, counts.at(digit).data());
    }
    return top;
}

// A first sort meets its working memory's pages fresh, and faulting them in one 4 KiB page at a
// time cost as much as the sort's passes. A block this large is asked for as huge pages, and its
// pages made present in one call. Only a hint: where it is refused, the pages fault as before.
inline constexpr std::size_t hugePage = std::size_t { 2 } << 20U;
inline void makePresent(void* block, std::size_t bytes) noexcept {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(MADV_POPULATE_WRITE)
    if (bytes < 2 * hugePage)
        return;
    constexpr std::uintptr_t page = 4096;
    const auto from = reinterpret_cast<std::uintptr_t>(block); // NOLINT: an address to round
    const auto at = [](std::uintptr_t address) {
        // NOLINTNEXTLINE(*-reinterpret-cast,performance-no-int-to-ptr): a page's address
        return reinterpret_cast<void*>(address);
    };
    const std::uintptr_t hugeBegin = (from + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t hugeEnd = (from + bytes) & ~(hugePage - 1);
    static_cast<void>(madvise(at(hugeBegin), hugeEnd - hugeBegin, MADV_HUGEPAGE));
    const std::uintptr_t begin = (from + page - 1) & ~(page - 1);
    const std::uintptr_t end = (from + bytes) & ~(page - 1);
    static_cast<void>(madvise(at(begin), end - begin, MADV_POPULATE_WRITE));
#else
    static_cast<void>(block);
    static_cast<void>(bytes);
#endif
}

} // namespace dll::detail

#endif
