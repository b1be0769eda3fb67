// What the benchmarks share: each list behind one interface, the values, and batches.
#ifndef BENCH_SUPPORT_HPP
#define BENCH_SUPPORT_HPP

#include "DoubleEndedLinkedList.hpp"

#include <benchmark/benchmark.h>
#include <boost/container/list.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <iterator>
#include <list>
#include <random>
#include <vector>

namespace bench {

struct WithDLL {
    using List = DLL;
    static void append(List& list, int value) { list.insert(value); }
    static void popFront(List& list) { list.deletePosition(0); }
    static void popBack(List& list) { list.deletePosition(list.getLength() - 1); }
    static void eraseAt(List& list, int index) { list.deletePosition(index); }
    static void removeValue(List& list, int value) { list.deleteValue(value); }
    static void display(const List& list) { list.display(); }
    static void prepend(List& list, int value) { list.push_front(value); }
};

struct WithStdList {
    using List = std::list<int>;
    static void append(List& list, int value) { list.push_back(value); }
    static void popFront(List& list) { list.pop_front(); }
    static void popBack(List& list) { list.pop_back(); }
    static void eraseAt(List& list, int index) { list.erase(std::next(list.begin(), index)); }
    static void removeValue(List& list, int value) {
        auto match = std::find(list.begin(), list.end(), value);
        if (match != list.end())
            list.erase(match);
    }
    static void prepend(List& list, int value) { list.push_front(value); }
    static void display(const List& list) {
        for (int value : list)
            std::cout << value << "->";
        std::cout << '\n' << std::flush;
    }
};

// Boost.Container's list, for the operations where it is the list to match.
struct WithBoostList {
    using List = boost::container::list<int>;
    static void append(List& list, int value) { list.push_back(value); }
};

// N values of mixed signs and one to ten digits, the same for every run.
inline std::vector<int> sampleValues(const benchmark::State& state) {
    std::mt19937 random { 12345 }; // NOLINT(cert-msc32-c,cert-msc51-cpp): the same values each run
    std::vector<int> values(static_cast<std::size_t>(state.range(0)));
    for (int& value : values) {
        const int digits = static_cast<int>(random() % 10) + 1;
        auto magnitude = static_cast<std::int64_t>(random() % 9 + 1);
        for (int i = 1; i < digits; ++i)
            magnitude = magnitude * 10 + static_cast<std::int64_t>(random() % 10);
        magnitude = std::min<std::int64_t>(magnitude, 2147483647);
        value = static_cast<int>(random() % 2 == 0 ? magnitude : -magnitude);
    }
    return values;
}

template <class Ops> typename Ops::List makeList(const std::vector<int>& values) {
    typename Ops::List list;
    for (int value : values)
        Ops::append(list, value);
    return list;
}

inline int sizeOf(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

// The allocator keeps freed small blocks on lists, last freed first, and hands them out in that
// order, so lists built after others were freed would be scattered. A large request makes it merge
// them first, and what is built next lies in address order, as on a fresh heap.
inline void mergeFreedBlocks() {
    std::vector<char> large(std::size_t { 1 } << 20U);
    benchmark::DoNotOptimize(large.data());
}

// What `make` builds is built in batches outside the timing, on merged free memory, so that even
// short lists time only what `apply` does to them, and their nodes lie in order.
template <class Make, class Apply>
void batched(benchmark::State& state, const Make& make, const Apply& apply) {
    const auto batch =
        static_cast<benchmark::IterationCount>(std::max(1, (1 << 18) / sizeOf(state)));
    std::vector<decltype(make())> made;
    while (state.KeepRunningBatch(batch)) {
        state.PauseTiming();
        made.clear();
        mergeFreedBlocks();
        for (benchmark::IterationCount i = 0; i < batch; ++i)
            made.push_back(make());
        state.ResumeTiming();
        for (auto& each : made)
            apply(each);
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// N = 8, 1000 and 1000000.
inline void sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(8)->Arg(1000)->Arg(1000000)->Complexity(benchmark::oN);
}

} // namespace bench

#endif
