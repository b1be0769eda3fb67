// Copies and the members that write many values: DLL beside std::list (and the copy beside
// Boost.Container's list), through the same code.
#include "bench_support.hpp"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <iterator>
#include <vector>

namespace {

using namespace bench;

// Times whole-list copies and bulk writes through an Ops policy, so that each implementation runs
// the same code. Each template builds its input with makeList before the timed loop, repeats one
// operation inside it, then reports N for the complexity fit and an item count for throughput. The
// templates that modify a list across rounds bring it back to N nodes by the end of each.
template <class Ops> void BM_CopyConstruct(benchmark::State& state) {
    const auto list = makeList<Ops>(sampleValues(state));
    for (auto _ : state) {
        // Destroyed at the end of each round, so the time covers freeing the copy as well as
        // making it.
        typename Ops::List copy = list; // NOLINT(performance-unnecessary-copy-initialization)
        benchmark::DoNotOptimize(copy);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Between lists of equal length: every node is reused, none made.
template <class Ops> void BM_CopyAssignEqualLength(benchmark::State& state) {
    const auto source = makeList<Ops>(sampleValues(state));
    // Parentheses choose the vector's count constructor: source.size() ones, where braces would
    // mean two elements.
    auto target = makeList<Ops>(std::vector<int>(source.size(), 1));
    for (auto _ : state) {
        target = source;
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <class Ops> void BM_AssignCountEqualLength(benchmark::State& state) {
    auto target = makeList<Ops>(sampleValues(state));
    int value = 0;
    for (auto _ : state) {
        // The value rises each round (1, 2, 3), so from the second round on every node's value
        // changes.
        target.assign(static_cast<std::size_t>(state.range(0)), ++value);
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// 1000 values from a vector before the middle node, then erased again as a range.
template <class Ops> void BM_InsertRangeInMiddle(benchmark::State& state) {
    auto list = makeList<Ops>(sampleValues(state));
    const std::vector<int> values(1000, 7);
    // Stays valid throughout: the insert goes before this node, and the erased range stops short
    // of it.
    const auto middle = std::next(list.begin(), sizeOf(state) / 2);
    for (auto _ : state) {
        const auto made = list.insert(middle, values.begin(), values.end());
        list.erase(made, middle);
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
    // Counts the 1000 values inserted per round, whatever N is; the erasures are not counted.
    state.SetItemsProcessed(state.iterations() * 1000);
}

// To twice the length, then back.
template <class Ops> void BM_ResizeUpAndDown(benchmark::State& state) {
    auto list = makeList<Ops>(sampleValues(state));
    const auto length = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        // Appends N fives, which the next call drops again: 8 nodes become 16, then 8, the
        // original values untouched.
        list.resize(2 * length, 5);
        list.resize(length);
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// RatioReporter in bench_list.cpp splits names such as "BM_CopyConstruct<WithDLL>/8" to pair rows,
// and skips an operation that has no WithDLL row.
BENCHMARK_TEMPLATE(BM_CopyConstruct, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_CopyConstruct, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_CopyConstruct, WithBoostList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_CopyAssignEqualLength, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_CopyAssignEqualLength, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_AssignCountEqualLength, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_AssignCountEqualLength, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_InsertRangeInMiddle, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_InsertRangeInMiddle, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_ResizeUpAndDown, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_ResizeUpAndDown, WithStdList)->Apply(sizes);

} // namespace
