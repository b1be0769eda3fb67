// The operations that relink nodes, DLL beside std::list; sort also beside a floor: the same
// values copied out of a plain array, std::stable_sort-ed and copied back.
#include "bench_support.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <list>
#include <utility>
#include <vector>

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

template <class Ops, Input input> void sortBench(benchmark::State& state) {
    const std::vector<int> values = sampleValues(state);
    batched(
        state, [&] { return sortInput<Ops>(values, input); },
        [](typename Ops::List& list) { list.sort(); });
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

// The floor for every sort row: no links at all.
struct Floor {};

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

// About half the nodes go.
template <class Ops> void BM_RemoveIf(benchmark::State& state) {
    const std::vector<int> values = sampleValues(state);
    batched(
        state, [&] { return makeList<Ops>(values); },
        [](typename Ops::List& list) { list.remove_if([](int v) { return v % 2 == 0; }); });
}

BENCHMARK_TEMPLATE(BM_SortRandom, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_SortRandom, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_SortRandom, Floor)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_SortSorted, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_SortSorted, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_SortReversed, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_SortReversed, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_SortScattered, WithDLL)->Arg(1000000);
BENCHMARK_TEMPLATE(BM_SortScattered, WithStdList)->Arg(1000000);
BENCHMARK_TEMPLATE(BM_SortScattered, Floor)->Arg(1000000);
BENCHMARK_TEMPLATE(BM_Reverse, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Reverse, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Merge, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Merge, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Splice, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Splice, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Unique, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Unique, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_RemoveIf, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_RemoveIf, WithStdList)->Apply(sizes);

} // namespace
