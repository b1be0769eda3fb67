"""Draws the benchmarks' charts from Google Benchmark's JSON output.

    bench_list --benchmark_out=results.json --benchmark_out_format=json ...
    python3 bench/plot.py results.json OUTDIR

writes OUTDIR/sort.svg (time per element against N for sort and its floors) and
OUTDIR/ratios.svg (every operation's time over std::list's at the largest N measured, with a
row for Boost.Container's list beside ours where it was measured). With --benchmark_repetitions,
the medians are drawn.
"""

import json
import re
import sys
from collections import defaultdict
from pathlib import Path

import matplotlib
import matplotlib.ticker

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (the backend is chosen first)

NAME = re.compile(r"^BM_(\w+)<(\w+)>/(\d+)")
TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}

# The sort chart's lines: (family, implementation, label, style).
SORT_LINES = [
    ("SortRandom", "WithDLL", "this list, fresh heap", "o-"),
    ("SortScattered", "WithDLL", "this list, scattered heap", "s-"),
    ("SortRandom", "WithStdList", "std::list::sort, fresh heap", "^--"),
    ("SortScattered", "WithStdList", "std::list::sort, scattered heap", "v--"),
    ("SortRandom", "VectorSort", "std::sort of a std::vector<int>", "D:"),
    ("SortRandom", "VqSort", "Highway's vqsort of a std::vector<int>", "P:"),
    ("SortScattered", "Walk", "one walk through the list, scattered heap", "x:"),
]


def read_times(path):
    """{(family, implementation, n): nanoseconds}, medians where there are repetitions."""
    with open(path, encoding="utf-8") as file:
        results = json.load(file)
    times = {}
    medians = set()
    for run in results["benchmarks"]:
        if run.get("error_occurred"):
            continue
        aggregate = run.get("run_type") == "aggregate"
        if aggregate and run.get("aggregate_name") != "median":
            continue
        match = NAME.match(run.get("run_name", run["name"]))
        if match is None:
            continue
        key = (match.group(1), match.group(2), int(match.group(3)))
        if key in medians:
            continue
        if aggregate:
            medians.add(key)
        times[key] = run["real_time"] * TO_NS[run.get("time_unit", "ns")]
    return times, results.get("context", {})


def caption(context):
    return "%s, %s CPUs at %s MHz" % (
        context.get("date", "?"), context.get("num_cpus", "?"), context.get("mhz_per_cpu", "?"))


def plot_sort(times, context, out):
    figure, axes = plt.subplots(figsize=(8, 5.5))
    for family, implementation, label, style in SORT_LINES:
        points = sorted((n, t / n) for (f, i, n), t in times.items()
                        if f == family and i == implementation)
        if points:
            axes.plot([n for n, _ in points], [t for _, t in points], style, label=label)
    axes.set_xscale("log")
    axes.set_yscale("log")
    axes.set_xlabel("N, values in the list")
    axes.set_ylabel("time per value (ns)")
    axes.set_title("sort of N random ints\n" + caption(context), fontsize=10)
    axes.grid(True, which="both", alpha=0.3)
    axes.legend(fontsize=8)
    figure.tight_layout()
    figure.savefig(out / "sort.svg")
    plt.close(figure)


def plot_ratios(times, context, out):
    by_operation = defaultdict(dict)
    for (family, implementation, n), t in times.items():
        by_operation[(family, n)][implementation] = t
    largest = max((n for (_, n), sides in by_operation.items()
                   if "WithDLL" in sides and "WithStdList" in sides), default=None)
    if largest is None:
        raise SystemExit("no operation was measured on both lists")
    measured = sorted((sides["WithDLL"] / sides["WithStdList"], family, sides)
                      for (family, n), sides in by_operation.items()
                      if n == largest and "WithDLL" in sides and "WithStdList" in sides)
    # (ratio, label, Boost's), drawn from the bottom up: Boost's row, where there is one, right
    # under ours.
    rows = []
    for ratio, family, sides in measured:
        if "WithBoostList" in sides:
            rows.append((sides["WithBoostList"] / sides["WithStdList"],
                         family + " (Boost.Container)", True))
        rows.append((ratio, family, False))
    figure, axes = plt.subplots(figsize=(8, 0.3 * len(rows) + 1.5))
    ratios = [ratio for ratio, _, _ in rows]
    colours = ["tab:gray" if boost else "tab:green" if ratio < 1 else "tab:red"
               for ratio, _, boost in rows]
    axes.barh(range(len(rows)), [ratio - 1 for ratio in ratios], left=1.0, color=colours)
    axes.axvline(1.0, color="black", linewidth=1)
    axes.set_xscale("log")
    ticks = [t for t in (0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5)
             if min(ratios) / 2 <= t <= max(ratios) * 2]
    axes.set_xticks(ticks, [("%g" % t) for t in ticks])
    axes.xaxis.set_minor_formatter(matplotlib.ticker.NullFormatter())
    axes.set_yticks(range(len(rows)), [label for _, label, _ in rows], fontsize=8)
    axes.set_xlabel("time / std::list's time (below 1: faster than std::list); grey: Boost.Container")
    axes.set_title("each operation at N = %d\n%s" % (largest, caption(context)), fontsize=10)
    axes.grid(True, axis="x", which="both", alpha=0.3)
    figure.tight_layout()
    figure.savefig(out / "ratios.svg")
    plt.close(figure)


def main(argv):
    if len(argv) != 3:
        raise SystemExit("usage: plot.py RESULTS.json OUTDIR")
    times, context = read_times(argv[1])
    out = Path(argv[2])
    out.mkdir(parents=True, exist_ok=True)
    plot_sort(times, context, out)
    plot_ratios(times, context, out)
    print("wrote %s and %s" % (out / "sort.svg", out / "ratios.svg"))


if __name__ == "__main__":
    main(sys.argv)
