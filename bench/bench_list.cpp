// DLL side by side with std::list (and, where it is the list to match, Boost.Container's);
// display also against a bare to_chars floor.
// Prints Google Benchmark's table, then each pair's time ratio.
#include "bench_support.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <list>
#include <map>
#include <random>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using namespace bench;

template <class Ops> void BM_Insert(benchmark::State& state) {
    const std::vector<int> values = sampleValues(state);
    for (auto _ : state) {
        auto list = makeList<Ops>(values);
        benchmark::DoNotOptimize(list);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <class Ops> void BM_PushFront(benchmark::State& state) {
    const std::vector<int> values = sampleValues(state);
    for (auto _ : state) {
        typename Ops::List list;
        for (int value : values)
            Ops::prepend(list, value);
        benchmark::DoNotOptimize(list);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// An insert before an iterator held in the middle, and the erase of the new node: the length
// stays N, and neither walks.
template <class Ops> void BM_InsertEraseAtIterator(benchmark::State& state) {
    auto list = makeList<Ops>(sampleValues(state));
    const auto middle = std::next(list.begin(), sizeOf(state) / 2);
    for (auto _ : state) {
        auto made = list.insert(middle, 1);
        benchmark::DoNotOptimize(made);
        list.erase(made);
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
}

template <class Ops, void (*Remove)(typename Ops::List&)> void drain(benchmark::State& state) {
    const std::vector<int> values = sampleValues(state);
    batched(
        state, [&] { return makeList<Ops>(values); },
        [&](typename Ops::List& list) {
            for (int i = 0; i < sizeOf(state); ++i)
                Remove(list);
        });
}

// The whole list released by clear.
template <class Ops> void BM_Clear(benchmark::State& state) {
    const std::vector<int> values = sampleValues(state);
    batched(
        state, [&] { return makeList<Ops>(values); },
        [](typename Ops::List& list) { list.clear(); });
}

template <class Ops> void BM_RemoveFront(benchmark::State& state) {
    drain<Ops, Ops::popFront>(state);
}

template <class Ops> void BM_RemoveBack(benchmark::State& state) {
    drain<Ops, Ops::popBack>(state);
}

// The removed value goes back on at the end, so the length stays N.
template <class Ops> void BM_RemoveMiddle(benchmark::State& state) {
    auto list = makeList<Ops>(sampleValues(state));
    for (auto _ : state) {
        Ops::eraseAt(list, sizeOf(state) / 2);
        Ops::append(list, 1);
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
}

template <class Ops> void BM_RemoveAbsentValue(benchmark::State& state) {
    std::vector<int> values = sampleValues(state);
    std::replace(values.begin(), values.end(), 0, 1);
    auto list = makeList<Ops>(values);
    for (auto _ : state) {
        Ops::removeValue(list, 0);
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
}

// Every value read, front to back, by range-for.
template <class Ops> void BM_RangeFor(benchmark::State& state) {
    const auto list = makeList<Ops>(sampleValues(state));
    for (auto _ : state) {
        unsigned sum = 0;
        for (int value : list)
            // cppcheck-suppress useStlAlgorithm ; the loop itself is what is measured
            sum += static_cast<unsigned>(value);
        benchmark::DoNotOptimize(sum);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Every value read, back to front, through reverse iterators.
template <class Ops> void BM_ReverseIteration(benchmark::State& state) {
    const auto list = makeList<Ops>(sampleValues(state));
    for (auto _ : state) {
        unsigned sum = 0;
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            sum += static_cast<unsigned>(*it);
        benchmark::DoNotOptimize(sum);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A stream buffer that takes everything and keeps nothing.
class Discard : public std::streambuf {
protected:
    std::streamsize xsputn(const char* /*text*/, std::streamsize count) override { return count; }
    int_type overflow(int_type ch) override { return traits_type::not_eof(ch); }
};

class DiscardCout {
public:
    DiscardCout()
        : saved { std::cout.rdbuf(&sink) } {}
    DiscardCout(const DiscardCout&) = delete;
    DiscardCout& operator=(const DiscardCout&) = delete;
    DiscardCout(DiscardCout&&) = delete;
    DiscardCout& operator=(DiscardCout&&) = delete;
    ~DiscardCout() { std::cout.rdbuf(saved); }

private:
    Discard sink;
    std::streambuf* saved;
};

template <class Ops> void BM_Display(benchmark::State& state) {
    const auto list = makeList<Ops>(sampleValues(state));
    const DiscardCout discard;
    for (auto _ : state)
        Ops::display(list);
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The floor: the same bytes from a contiguous array, to_chars into a fixed buffer, no links.
struct Floor {};

template <> void BM_Display<Floor>(benchmark::State& state) {
    const std::vector<int> values = sampleValues(state);
    const DiscardCout discard;
    constexpr std::ptrdiff_t longestEntry = 13; // "-2147483648->"
    std::array<char, DLL::displayChunk> buffer {};
    for (auto _ : state) {
        char* out = buffer.data();
        for (int value : values) {
            if (buffer.data() + buffer.size() - out <= longestEntry) {
                std::cout.write(buffer.data(), out - buffer.data());
                out = buffer.data();
            }
            out = std::to_chars(out, buffer.data() + buffer.size(), value).ptr;
            *out++ = '-';
            *out++ = '>';
        }
        *out++ = '\n';
        std::cout.write(buffer.data(), out - buffer.data());
        std::cout.flush();
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK_TEMPLATE(BM_Insert, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Insert, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_PushFront, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_PushFront, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_InsertEraseAtIterator, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_InsertEraseAtIterator, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_InsertEraseAtIterator, WithBoostList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Clear, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Clear, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_RemoveFront, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_RemoveFront, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_RemoveBack, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_RemoveBack, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_RemoveMiddle, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_RemoveMiddle, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_RemoveAbsentValue, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_RemoveAbsentValue, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_RangeFor, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_RangeFor, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_ReverseIteration, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_ReverseIteration, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Display, WithDLL)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Display, WithStdList)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Display, Floor)->Apply(sizes);

// The console table, then DLL's time over each counterpart's at every size; with
// --benchmark_repetitions, over the medians.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter()
        : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type != Run::RT_Iteration && !median) || run.error_occurred)
                continue;
            // Names read "BM_Family<Implementation>/N".
            const std::string name = run.run_name.str();
            const auto open = name.find('<');
            const auto close = name.find(">/");
            if (open == std::string::npos || close == std::string::npos)
                continue;
            const Key key { name.substr(3, open - 3), std::stoll(name.substr(close + 2)) };
            times[key][name.substr(open + 1, close - open - 1)] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::ostream& out = GetOutputStream();
        out << "\nDLL time / counterpart time (below 1: DLL is faster)\n"
            << std::left << std::setw(26) << "operation" << std::setw(10) << "N" << std::setw(14)
            << "vs std::list" << std::setw(14) << "vs Boost" << std::setw(14) << "vs floor"
            << std::setw(14) << "vs std::sort" << std::setw(14) << "vs one walk"
            << "vs vqsort\n";
        for (const auto& [key, byImplementation] : times) {
            const auto dll = byImplementation.find("WithDLL");
            if (dll == byImplementation.end())
                continue;
            out << std::setw(26) << key.first << std::setw(10) << key.second;
            for (const char* other :
                 { "WithStdList", "WithBoostList", "Floor", "VectorSort", "Walk", "VqSort" }) {
                const auto it = byImplementation.find(other);
                out << std::setw(14);
                if (it != byImplementation.end())
                    out << std::fixed << std::setprecision(2) << dll->second / it->second;
                else
                    out << "";
            }
            out << '\n';
        }
    }

private:
    using Key = std::pair<std::string, long long>; // operation, N
    std::map<Key, std::map<std::string, double>> times;
};

} // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Freed memory stays with the process, and large blocks come from the heap, so that a row in
    // steady state times no page faults. Otherwise the allocator hands memory back or maps it
    // afresh as its thresholds move with what earlier rows freed, and a sort of a million might
    // fault in its working memory every time. BM_SortFirstTouch hands it back on purpose.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 25);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
