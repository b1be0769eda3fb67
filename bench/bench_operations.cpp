// The operations that relink nodes, DLL beside std::list (and Boost.Container's list for splice,
// unique and remove_if); sort also beside floors: the same values copied out of a plain array,
// std::stable_sort-ed and copied back; std::sort of a vector of them; and one walk through the
// list, which reads each node once, in chain order, as every sort of a linked list must; and,
// where libhwy-dev is installed, Highway's vectorized vqsort of the vector.
#include "bench_support.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <list>
#include <numeric>
#include <utility>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(DLL_BENCH_VQSORT)
#include <hwy/contrib/sort/vqsort.h>
#endif

namespace {

using namespace bench;

// An order unrelated to the values' own, for scattering nodes.
bool scrambled(int a, int b) {
    const auto mix = [](int v) { return static_cast<std::uint32_t>(v) * 2654435761U; };
    return mix(a) < mix(b);
}

enum class Input { Random, Sorted, Reversed, Scattered };

// The list to sort. Scattered: the nodes were allocated in value order and then relinked in a
// scrambled one, so that neighbours in the list lie far apart on the heap, as in a program that
// has run for a while; the values are as random as in Random.
template <class Ops> typename Ops::List sortInput(const std::vector<int>& values, Input input) {
    std::vector<int> ordered = values;
    if (input == Input::Sorted)
        std::sort(ordered.begin(), ordered.end());
    if (input == Input::Reversed)
        std::sort(ordered.begin(), ordered.end(), std::greater<> {});
    auto list = makeList<Ops>(ordered);
    if (input == Input::Scattered)
        list.sort(scrambled);
    return list;
}

// Not one of the orders whose meaning the list knows, so it sorts by comparison.
struct OwnOrder {
    bool operator()(int a, int b) const { return a < b; }
};

template <class Ops, Input input, class Order = std::less<>>
void sortBench(benchmark::State& state) {
    const std::vector<int> values = sampleValues(state);
    batched(
        state, [&] { return sortInput<Ops>(values, input); },
        [](typename Ops::List& list) { list.sort(Order {}); });
}

template <class Ops> void BM_SortRandom(benchmark::State& state) {
    sortBench<Ops, Input::Random>(state);
}
template <class Ops> void BM_SortSorted(benchmark::State& state) {
    sortBench<Ops, Input::Sorted>(state);
}
template <class Ops> void BM_SortReversed(benchmark::State& state) {
    sortBench<Ops, Input::Reversed>(state);
}
template <class Ops> void BM_SortScattered(benchmark::State& state) {
    sortBench<Ops, Input::Scattered>(state);
}
template <class Ops> void BM_SortRandomGreater(benchmark::State& state) {
    sortBench<Ops, Input::Random, std::greater<>>(state);
}
template <class Ops> void BM_SortScatteredGreater(benchmark::State& state) {
    sortBench<Ops, Input::Scattered, std::greater<>>(state);
}
template <class Ops> void BM_SortScatteredOwnOrder(benchmark::State& state) {
    sortBench<Ops, Input::Scattered, OwnOrder>(state);
}

// A million values in lists of N, each sorted. The lists are built anew each round, on merged
// free memory, so that each one's nodes lie together and in order, as freshly built lists' do:
// sorting them again would walk chains that the last sort left in a random order.
template <class Ops> void BM_SortManyLists(benchmark::State& state) {
    const std::vector<int> values = sampleValues(state);
    std::vector<typename Ops::List> lists(static_cast<std::size_t>(1000000 / state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        lists.clear();
        mergeFreedBlocks();
        lists.resize(static_cast<std::size_t>(1000000 / state.range(0)));
        std::generate(lists.begin(), lists.end(), [&values] { return makeList<Ops>(values); });
        state.ResumeTiming();
        for (auto& list : lists)
            list.sort();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lists.size()) *
                            state.range(0));
}

// The first sort of a process also touches its working memory for the first time: the freed
// memory is handed back to the system before each sort, so that its pages fault in again.
template <class Ops> void BM_SortFirstTouch(benchmark::State& state) {
    const std::vector<int> values = sampleValues(state);
    for (auto _ : state) {
        state.PauseTiming();
        auto list = makeList<Ops>(values);
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
        state.ResumeTiming();
        list.sort();
        benchmark::ClobberMemory();
        state.PauseTiming();
        list = typename Ops::List {};
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The floors for the sort rows: no links at all, and a walk that only reads the list.
struct Floor {};
struct VectorSort {};
struct Walk {};

template <> void BM_SortRandom<Floor>(benchmark::State& state) {
    const std::vector<int> values = sampleValues(state);
    batched(
        state, [&] { return std::vector<int>(values); },
        [](std::vector<int>& array) {
            std::vector<int> working(array.begin(), array.end());
            std::stable_sort(working.begin(), working.end());
            std::copy(working.begin(), working.end(), array.begin());
        });
}
template <> void BM_SortScattered<Floor>(benchmark::State& state) {
    BM_SortRandom<Floor>(state);
}
template <class Order> void vectorSortBench(benchmark::State& state) {
    const std::vector<int> values = sampleValues(state);
    batched(
        state, [&] { return std::vector<int>(values); },
        [](std::vector<int>& array) { std::sort(array.begin(), array.end(), Order {}); });
}
template <> void BM_SortRandom<VectorSort>(benchmark::State& state) {
    vectorSortBench<std::less<>>(state);
}
#if defined(DLL_BENCH_VQSORT)
// The fastest array sort at hand, vectorized: Highway's vqsort of a vector of the values.
struct VqSort {};
template <> void BM_SortRandom<VqSort>(benchmark::State& state) {
    const std::vector<int> values = sampleValues(state);
    const hwy::Sorter sorter; // its working space, made once
    batched(
        state, [&] { return std::vector<int>(values); },
        [&sorter](std::vector<int>& array) {
            sorter(array.data(), array.size(), hwy::SortAscending {});
        });
}
#endif
template <> void BM_SortScattered<VectorSort>(benchmark::State& state) {
    vectorSortBench<std::less<>>(state);
}
template <> void BM_SortRandomGreater<VectorSort>(benchmark::State& state) {
    vectorSortBench<std::greater<>>(state);
}
// Each round walks a list built as the sort rows' are, so that the walk meets the caches as the
// sort does: walking one list again and again would find much of it still cached.
template <class Ops, Input input> void walkBench(benchmark::State& state) {
    const std::vector<int> values = sampleValues(state);
    batched(
        state, [&] { return sortInput<Ops>(values, input); },
        [](const typename Ops::List& list) {
            benchmark::DoNotOptimize(std::accumulate(list.begin(), list.end(), 0LL));
        });
}
template <> void BM_SortRandom<Walk>(benchmark::State& state) {
    walkBench<WithDLL, Input::Random>(state);
}
template <> void BM_SortScattered<Walk>(benchmark::State& state) {
    walkBench<WithDLL, Input::Scattered>(state);
}
template <> void BM_SortScatteredGreater<Walk>(benchmark::State& state) {
    walkBench<WithDLL, Input::Scattered>(state);
}
template <> void BM_SortScatteredOwnOrder<Walk>(benchmark::State& state) {
    walkBench<WithDLL, Input::Scattered>(state);
}

template <class Ops> void BM_Reverse(benchmark::State& state) {
    auto list = makeList<Ops>(sampleValues(state));
    for (auto _ : state) {
        list.reverse();
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Two sorted lists of N / 2, the second merged into the first.
template <class Ops> void BM_Merge(benchmark::State& state) {
    std::vector<int> values = sampleValues(state);
    const auto half = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::sort(values.begin(), half);
    std::sort(half, values.end());
    const std::vector<int> first(values.begin(), half);
    const std::vector<int> second(half, values.end());
    batched(
        state, [&] { return std::make_pair(makeList<Ops>(first), makeList<Ops>(second)); },
        [](auto& lists) { lists.first.merge(lists.second); });
}

// The back half moved to another list as a range, then back as a whole list: the range splice
// walks N / 2 nodes to count them, the whole one is O(1).
template <class Ops> void BM_Splice(benchmark::State& state) {
    auto list = makeList<Ops>(sampleValues(state));
    typename Ops::List other;
    const auto middle = std::next(list.begin(), sizeOf(state) / 2);
    for (auto _ : state) {
        other.splice(other.end(), list, middle, list.end());
        list.splice(list.end(), other);
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A whole list spliced into another and back, O(1) each way.
template <class Ops> void BM_SpliceWhole(benchmark::State& state) {
    auto list = makeList<Ops>(sampleValues(state));
    typename Ops::List other;
    for (auto _ : state) {
        other.splice(other.begin(), list);
        list.splice(list.end(), other);
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
}

// Runs of one to three equal values; a third of the nodes go.
template <class Ops> void BM_Unique(benchmark::State& state) {
    std::vector<int> values = sampleValues(state);
    for (std::size_t i = 1; i < values.size(); ++i)
        if (i % 3 != 0)
            values[i] = values[i - 1] + static_cast<int>(i % 2);
    batched(
        state, [&] { return makeList<Ops>(values); },
        [](typename Ops::List& list) { list.unique(); });
}

// A caller's predicate over values that go where `goes` says: even values go.
template <class Ops, class Goes> void removeIfBench(benchmark::State& state, Goes goes) {
    std::vector<int> values = sampleValues(state);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = goes(i, values[i]) ? values[i] & ~1 : values[i] | 1;
    batched(
        state, [&] { return makeList<Ops>(values); },
        [](typename Ops::List& list) { list.remove_if([](int v) { return v % 2 == 0; }); });
}

// A random half of the nodes go, a removal the branch predictor cannot follow.
template <class Ops> void BM_RemoveIf(benchmark::State& state) {
    removeIfBench<Ops>(state, [](std::size_t /*at*/, int value) { return value % 2 == 0; });
}
// Every other node goes.
template <class Ops> void BM_RemoveIfAlternate(benchmark::State& state) {
    removeIfBench<Ops>(state, [](std::size_t at, int /*value*/) { return at % 2 == 1; });
}
// Runs of 16 kept and 16 gone.
template <class Ops> void BM_RemoveIfRuns(benchmark::State& state) {
    removeIfBench<Ops>(state, [](std::size_t at, int /*value*/) { return at / 16 % 2 == 1; });
}

// N = 8 to 1000000, by factors of 10 (100000 and 1000000 for std::list's slow scattered sort).
void sortSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->RangeMultiplier(10)->Range(8, 1000000);
}

BENCHMARK_TEMPLATE(BM_SortRandom, WithDLL)->Apply(sortSizes);
BENCHMARK_TEMPLATE(BM_SortRandom, WithStdList)->Apply(sortSizes);
BENCHMARK_TEMPLATE(BM_SortRandom, Floor)->Apply(sortSizes);
BENCHMARK_TEMPLATE(BM_SortRandom, VectorSort)->Apply(sortSizes);
#if defined(DLL_BENCH_VQSORT)
BENCHMARK_TEMPLATE(BM_SortRandom, VqSort)->Apply(sortSizes);
#endif
BENCHMARK_TEMPLATE(BM_SortRandom, Walk)->Apply(sortSizes);
BENCHMARK_TEMPLATE(BM_SortSorted, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_SortSorted, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_SortReversed, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_SortReversed, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_SortScattered, WithDLL)->Apply(sortSizes);
BENCHMARK_TEMPLATE(BM_SortScattered, WithStdList)->Arg(100000)->Arg(1000000);
BENCHMARK_TEMPLATE(BM_SortScattered, Floor)->Arg(1000000);
BENCHMARK_TEMPLATE(BM_SortScattered, VectorSort)->Arg(1000000);
BENCHMARK_TEMPLATE(BM_SortScattered, Walk)->Apply(sortSizes);
BENCHMARK_TEMPLATE(BM_SortRandomGreater, WithDLL)->Arg(1000000);
BENCHMARK_TEMPLATE(BM_SortRandomGreater, WithStdList)->Arg(1000000);
BENCHMARK_TEMPLATE(BM_SortRandomGreater, VectorSort)->Arg(1000000);
BENCHMARK_TEMPLATE(BM_SortScatteredGreater, WithDLL)->Arg(1000000);
BENCHMARK_TEMPLATE(BM_SortScatteredGreater, WithStdList)->Arg(1000000);
BENCHMARK_TEMPLATE(BM_SortScatteredGreater, Walk)->Arg(1000000);
BENCHMARK_TEMPLATE(BM_SortScatteredOwnOrder, WithDLL)->Arg(1000000);
BENCHMARK_TEMPLATE(BM_SortScatteredOwnOrder, WithStdList)->Arg(1000000);
BENCHMARK_TEMPLATE(BM_SortScatteredOwnOrder, Walk)->Arg(1000000);
BENCHMARK_TEMPLATE(BM_SortManyLists, WithDLL)->Arg(8)->Arg(40)->Arg(64)->Arg(1000);
BENCHMARK_TEMPLATE(BM_SortManyLists, WithStdList)->Arg(8)->Arg(40)->Arg(64)->Arg(1000);
BENCHMARK_TEMPLATE(BM_SortFirstTouch, WithDLL)->Arg(1000000)->Iterations(5);
BENCHMARK_TEMPLATE(BM_SortFirstTouch, WithStdList)->Arg(1000000)->Iterations(5);
BENCHMARK_TEMPLATE(BM_Reverse, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Reverse, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Merge, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Merge, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Splice, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Splice, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_SpliceWhole, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_SpliceWhole, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_SpliceWhole, WithBoostList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Unique, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Unique, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Unique, WithBoostList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_RemoveIf, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_RemoveIf, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_RemoveIf, WithBoostList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_RemoveIfAlternate, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_RemoveIfAlternate, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_RemoveIfAlternate, WithBoostList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_RemoveIfRuns, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_RemoveIfRuns, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_RemoveIfRuns, WithBoostList)->Apply(sizes);

} // namespace
