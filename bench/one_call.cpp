// One call timed as a user meets it: one list of N random ints, each push_back'ed, then one
// call of the operation, in a process of its own. one_call.py runs it in many processes, pinned
// to one core, and gives the medians. Prints the call's time in nanoseconds.
//
//     one_call LIST OPERATION PATTERN N
//
// The heap is settled (settleHeap) between the building and the call.
//
// LIST: dll, std, boost; for sort also vqsort and stdsort (a std::vector of the same values).
// OPERATION and its PATTERNs:
//   remove_if  a caller's predicate, (x & 1) != 0;  remove  the list's own, remove(1). Which
//              nodes go: none, all, alternate, runs (16 kept, 16 gone) or random (about half).
//   unique     runs (of three equal values), distinct, equal.
//   sort       random.
//   resize     twice l.resize(2 * N, 3); l.resize(N); in a process that has first copied,
//              assigned and inserted ranges (pattern: program), or done nothing else (alone).
#include "DoubleEndedLinkedList.hpp"

#include <boost/container/list.hpp>
#if defined(DLL_BENCH_VQSORT)
#include <hwy/contrib/sort/vqsort.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <list>
#include <random>
#include <string>
#include <vector>

namespace {

volatile long long sink = 0; // keeps results alive

using Clock = std::chrono::steady_clock;

template <class Call> long long timed(Call call) {
    const auto start = Clock::now();
    call();
    const auto stop = Clock::now();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(stop - start).count();
}

// Whether the node at `index` is one the call removes.
bool goes(const std::string& pattern, std::size_t index, std::uint32_t random) {
    if (pattern == "none")
        return false;
    if (pattern == "all")
        return true;
    if (pattern == "alternate")
        return index % 2 == 1;
    if (pattern == "runs")
        return (index / 16) % 2 == 1;
    if (pattern == "random")
        return (random & 1U) != 0;
    std::cerr << "unknown pattern " << pattern << '\n';
    std::exit(2);
}

std::vector<int> valuesFor(const std::string& operation, const std::string& pattern,
                           std::size_t n) {
    std::mt19937 random { 12345 }; // NOLINT(cert-msc32-c,cert-msc51-cpp): the same values each run
    std::vector<int> values(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto drawn = static_cast<std::uint32_t>(random());
        auto value = static_cast<int>(drawn);
        if (operation == "remove_if")
            value = goes(pattern, i, drawn) ? (value | 1) : (value & ~1);
        else if (operation == "remove")
            value = goes(pattern, i, drawn) ? 1 : (value & ~1);
        else if (operation == "unique" && pattern == "runs")
            value = i % 3 == 0 ? value : values[i - 1];
        else if (operation == "unique" && pattern == "equal")
            value = 7;
        values[i] = value;
    }
    return values;
}

// Settles the heap as a program that has run for a while finds it: a block as large as a sort's
// working memory is asked for and freed twice, so that the allocator serves such blocks from its
// heap and the pages of its top are already touched; the call then times no page faults.
// (The block is handed to a volatile, or clang++ leaves it unmade.)
char* volatile settled = nullptr;
void settleHeap() {
    constexpr std::size_t block = std::size_t { 30 } << 20U;
    for (int round = 0; round < 2; ++round) {
        std::vector<char> touched(block, 1);
        settled = touched.data(); // cppcheck-suppress danglingLifetime ; never read
    }
}

// Each value push_back'ed, as a user builds a list.
template <class List> List built(const std::vector<int>& values) {
    List list;
    for (int value : values)
        list.push_back(value); // cppcheck-suppress useStlAlgorithm
    return list;
}

// What a program that uses the list for more than the resize does first.
template <class List> void copyAssignInsert(const std::vector<int>& values) {
    const List source = built<List>(values);
    List copy { source };
    List assigned;
    assigned = copy;
    assigned.insert(assigned.end(), values.begin(), values.end());
    copy.assign(values.begin(), values.end());
    sink = sink + static_cast<long long>(assigned.size() + copy.size());
}

template <class List>
long long runOnList(const std::string& operation, const std::string& pattern,
                    const std::vector<int>& values) {
    if (operation == "resize" && pattern == "program")
        copyAssignInsert<List>(values);
    List list = built<List>(values);
    settleHeap();
    const std::size_t n = values.size();
    long long ns = 0;
    if (operation == "remove_if") {
        ns = timed([&] { list.remove_if([](int x) { return (x & 1) != 0; }); });
    } else if (operation == "remove") {
        ns = timed([&] { list.remove(1); });
    } else if (operation == "unique") {
        ns = timed([&] { list.unique(); });
    } else if (operation == "sort") {
        ns = timed([&] { list.sort(); });
    } else if (operation == "reverse-walk") {
        // One walk back to front through the reverse iterators, as a caller's loop makes it.
        ns = timed([&] {
            long long sum = 0;
            for (auto at = list.rbegin(); at != list.rend(); ++at)
                sum += *at; // cppcheck-suppress useStlAlgorithm ; the loop is what is timed
            sink = sink + sum;
        });
    } else if (operation == "resize") {
        ns = timed([&] {
            for (int round = 0; round < 2; ++round) {
                list.resize(2 * n, 3);
                list.resize(n);
            }
        });
    } else {
        std::cerr << "unknown operation " << operation << '\n';
        std::exit(2);
    }
    sink = sink + static_cast<long long>(list.size()) + (list.empty() ? 0 : list.front());
    return ns;
}

long long runOnArray(const std::string& kind, const std::vector<int>& values) {
    std::vector<int> array { values };
    settleHeap();
    if (kind == "stdsort")
        return timed([&] { std::sort(array.begin(), array.end()); });
#if defined(DLL_BENCH_VQSORT)
    const hwy::Sorter sorter; // allocates its own working space, once
    const long long ns = timed([&] { sorter(array.data(), array.size(), hwy::SortAscending {}); });
    sink = sink + array.front();
    return ns;
#else
    std::cerr << "vqsort: built without libhwy-dev\n";
    std::exit(3);
#endif
}

int run(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: one_call LIST OPERATION PATTERN N\n";
        return 2;
    }
    const std::string list = argv[1];
    const std::string operation = argv[2];
    const std::string pattern = argv[3];
    const auto n = static_cast<std::size_t>(std::strtoul(argv[4], nullptr, 10));
    const std::vector<int> values = valuesFor(operation, pattern, n);
    long long ns = 0;
    if (list == "dll")
        ns = runOnList<dll::DLL>(operation, pattern, values);
    else if (list == "std")
        ns = runOnList<std::list<int>>(operation, pattern, values);
    else if (list == "boost")
        ns = runOnList<boost::container::list<int>>(operation, pattern, values);
    else if (operation == "sort" && (list == "vqsort" || list == "stdsort"))
        ns = runOnArray(list, values);
    else {
        std::cerr << "unknown list " << list << '\n';
        return 2;
    }
    std::cout << ns << '\n';
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "one_call: " << error.what() << '\n';
        return 1;
    }
}
