// One call timed as a user meets it: one list of N random ints, each push_back'ed, then one
// call of the operation, in a process of its own. one_call.py runs it in many processes, pinned
// to one core, and gives the medians. Prints the call's time in nanoseconds, its CPU time, the
// times the scheduler took the core from it (one_call.py runs such a call again) and the pages
// it faulted in.
//
//     one_call LIST OPERATION PATTERN N
//
// Before the call, the same operation runs once on a list of other values (warmUp), so that the
// code is warm but the branch predictor has not learned the values the call is timed on. The
// heap is then settled (settleHeap), but for sort's `first`.
//
// LIST: dll, std, boost; for sort also vqsort and stdsort (a std::vector of the same values),
// and vqsort-touch (the vector made inside the timer, so that its pages fault in there).
// OPERATION and its PATTERNs:
//   remove_if  a caller's predicate, (x & 1) != 0;  remove  the list's own, remove(1). Which
//              nodes go: none, all, alternate, runs (16 kept, 16 gone) or random (about half).
//   unique     runs (of three equal values), distinct, equal.
//   sort       random (the heap settled: its working memory's pages already touched) or first
//              (the process's first large block: its pages fault in, as a program's first sort
//              meets them).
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
#include <sys/resource.h>
#include <time.h> // NOLINT(modernize-deprecated-headers): clock_gettime
#include <vector>

namespace {

volatile long long sink = 0; // keeps results alive

using Clock = std::chrono::steady_clock;

// What a call cost: its time, its CPU time, and the scheduler's interruptions and page faults
// during it.
struct Cost {
    long long ns = 0;
    long long cpuNs = 0;
    long interrupted = 0;
    long faults = 0;
};

long long cpuNow() {
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

Cost costSoFar() {
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access): glibc's rusage fields are unions
    return { 0, cpuNow(), usage.ru_nivcsw, usage.ru_minflt + usage.ru_majflt };
}

Cost measured; // the timed call's

template <class Call> void timed(Call call) {
    const Cost before = costSoFar();
    const auto start = Clock::now();
    call();
    const auto stop = Clock::now();
    const Cost after = costSoFar();
    measured = { std::chrono::duration_cast<std::chrono::nanoseconds>(stop - start).count(),
                 after.cpuNs - before.cpuNs, after.interrupted - before.interrupted,
                 after.faults - before.faults };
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

std::vector<int> valuesFor(const std::string& operation, const std::string& pattern, std::size_t n,
                           std::uint32_t seed) {
    std::mt19937 random { seed }; // NOLINT(cert-msc32-c,cert-msc51-cpp): the same values each run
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
// (The block is handed to a volatile, or clang++ leaves it unmade, and a byte of each page is
// read back, or clang++ drops the writes that touch it, as nothing reads them before the free.)
char* volatile settled = nullptr;
void settleHeap() {
    constexpr std::size_t block = std::size_t { 30 } << 20U;
    constexpr std::size_t page = 4096;
    for (int round = 0; round < 2; ++round) {
        std::vector<char> touched(block, 1);
        settled = touched.data(); // cppcheck-suppress danglingLifetime ; never read
        long long read = 0;
        for (std::size_t at = 0; at < block; at += page)
            read += touched[at];
        sink = sink + read;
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

// Runs the operation on list through run, which is handed the call.
template <class List, class Run> void operate(List& list, const std::string& operation, Run run) {
    const std::size_t n = list.size();
    if (operation == "remove_if") {
        run([&] { list.remove_if([](int x) { return (x & 1) != 0; }); });
    } else if (operation == "remove") {
        run([&] { list.remove(1); });
    } else if (operation == "unique") {
        run([&] { list.unique(); });
    } else if (operation == "sort") {
        run([&] { list.sort(); });
    } else if (operation == "reverse-walk") {
        // One walk back to front through the reverse iterators, as a caller's loop makes it.
        run([&] {
            long long sum = 0;
            for (auto at = list.rbegin(); at != list.rend(); ++at)
                sum += *at; // cppcheck-suppress useStlAlgorithm ; the loop is what is timed
            sink = sink + sum;
        });
    } else if (operation == "resize") {
        run([&] {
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
}

// The warm-up's list: other values than the timed call's, and no more than this many, so that a
// sort's warm-up leaves the allocator's thresholds below the timed sort's working memory.
constexpr std::size_t warmUpAtMost = 1U << 16U;
constexpr std::uint32_t timedSeed = 12345;
constexpr std::uint32_t warmUpSeed = 777;

std::vector<int> warmUpValues(const std::string& operation, const std::string& pattern,
                              std::size_t n) {
    return valuesFor(operation, pattern, std::min(n, warmUpAtMost), warmUpSeed);
}

template <class List>
void warmUp(const std::string& operation, const std::string& pattern, std::size_t n) {
    List warm = built<List>(warmUpValues(operation, pattern, n));
    operate(warm, operation, [](auto call) { call(); });
}

template <class List>
void runOnList(const std::string& operation, const std::string& pattern,
               const std::vector<int>& values) {
    if (operation == "resize" && pattern == "program")
        copyAssignInsert<List>(values);
    List list = built<List>(values);
    warmUp<List>(operation, pattern, values.size());
    if (pattern != "first")
        settleHeap();
    operate(list, operation, [](auto call) { timed(call); });
}

#if defined(DLL_BENCH_VQSORT)
void vqsort(std::vector<int>& array) {
    const hwy::Sorter sorter; // allocates its own working space, once
    sorter(array.data(), array.size(), hwy::SortAscending {});
}
#endif

void runOnArray(const std::string& kind, const std::string& pattern,
                const std::vector<int>& values) {
    const auto sortArray = [&kind](std::vector<int>& array) {
        if (kind == "stdsort") {
            std::sort(array.begin(), array.end());
            return;
        }
#if defined(DLL_BENCH_VQSORT)
        vqsort(array);
#else
        std::cerr << "vqsort: built without libhwy-dev\n";
        std::exit(3);
#endif
    };
    std::vector<int> warm = warmUpValues("sort", pattern, values.size());
    sortArray(warm);
    sink = sink + warm.front();
    if (kind == "vqsort-touch") { // the vector's pages first touched inside the timer
        timed([&] {
            std::vector<int> array { values };
            sortArray(array);
            sink = sink + array.front();
        });
        return;
    }
    std::vector<int> array { values };
    if (pattern != "first")
        settleHeap();
    timed([&] { sortArray(array); });
    sink = sink + array.front();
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
    const std::vector<int> values = valuesFor(operation, pattern, n, timedSeed);
    if (list == "dll")
        runOnList<dll::DLL>(operation, pattern, values);
    else if (list == "std")
        runOnList<std::list<int>>(operation, pattern, values);
    else if (list == "boost")
        runOnList<boost::container::list<int>>(operation, pattern, values);
    else if (operation == "sort" &&
             (list == "vqsort" || list == "vqsort-touch" || list == "stdsort"))
        runOnArray(list, pattern, values);
    else {
        std::cerr << "unknown list " << list << '\n';
        return 2;
    }
    std::cout << measured.ns << ' ' << measured.cpuNs << ' ' << measured.interrupted << ' '
              << measured.faults << '\n';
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
