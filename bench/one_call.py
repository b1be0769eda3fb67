"""Runs one_call in a fresh process for every measurement, pinned to one core, and prints the
medians beside std::list's, Boost.Container's and (for sort) the arrays' times.

    python3 bench/one_call.py BUILD/bench/one_call [--core C] [--runs R] [--only OPERATION]
    python3 bench/one_call.py --compare A B ...  # the resize rows of two builds, side by side

Every repetition runs each case once on each subject, in a new order each time, so that a spell
of load on the machine falls on all of them alike. A call that the scheduler interrupted is run
again in a new process, up to four times, and then taken by its CPU time. Each cell is the
median over the repetitions; the spread beside a ratio is the middle half (25th to 75th
percentile) of the repetitions' own ratios, each taken within one repetition.
"""

import argparse
import random
import statistics
import subprocess

SIZES = (8, 1000, 1000000)
REMOVALS = ("none", "all", "alternate", "runs", "random")
CASES = (
    [("remove_if", p, n) for p in REMOVALS for n in SIZES]
    + [("remove", p, n) for p in REMOVALS for n in SIZES]
    + [("unique", p, n) for p in ("runs", "distinct", "equal") for n in (1000, 1000000)]
    + [("sort", p, n) for p in ("first", "random") for n in (1000, 1000000)]
    + [("reverse-walk", "fresh", n) for n in SIZES]
    + [("resize", p, 1000000) for p in ("program", "alone")]
)
LISTS = ("dll", "std", "boost")
ARRAYS = ("vqsort", "vqsort-touch", "stdsort")
RETRIES = 4


def one(binary, core, side, operation, pattern, n):
    """(ns, faults, retried) of one call in a fresh process, or None where vqsort is not built."""
    for attempt in range(RETRIES + 1):
        done = subprocess.run(["taskset", "-c", str(core), binary, side, operation, pattern,
                               str(n)], capture_output=True, text=True, check=False)
        if done.returncode == 3:
            return None  # vqsort not built in
        if done.returncode != 0:
            raise SystemExit(done.stderr)
        ns, cpu_ns, interrupted, faults = (int(f) for f in done.stdout.split())
        if interrupted == 0:
            return ns, faults, attempt
    return cpu_ns, faults, attempt


def measure(binaries, core, runs, cases):
    times, faults, retried = {}, {}, 0
    shuffle = random.Random(1)
    for _ in range(runs):
        for operation, pattern, n in cases:
            sides = list(LISTS + (ARRAYS if operation == "sort" else ()))
            subjects = [(label, binary, side) for label, binary in binaries for side in sides]
            shuffle.shuffle(subjects)
            for label, binary, side in subjects:
                got = one(binary, core, side, operation, pattern, n)
                key = (label, operation, pattern, n, side)
                times.setdefault(key, []).append(got[0] if got else None)
                faults.setdefault(key, []).append(got[1] if got else None)
                retried += got[2] if got else 0
    return times, faults, retried


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def ratio(ours, theirs):
    """The ratio of the medians, and the middle half of the repetitions' ratios."""
    pairs = sorted(a / b for a, b in zip(ours, theirs) if a is not None and b is not None)
    if not pairs:
        return "-"
    quarter = statistics.quantiles(pairs, n=4) if len(pairs) > 1 else [pairs[0]] * 3
    return "%.2f (%.2f-%.2f)" % (median(ours) / median(theirs), quarter[0], quarter[2])


def report(times, faults, label, cases):
    print("%-12s %-9s %8s %11s %11s %11s  %-17s %-17s  %s" % (
        "operation", "pattern", "N", "this list", "std::list", "Boost", "/std", "/Boost",
        "arrays"))
    for operation, pattern, n in cases:
        get = lambda side: times.get((label, operation, pattern, n, side), [None])  # noqa: E731
        ours, std, boost = get("dll"), get("std"), get("boost")
        arrays = ""
        if operation == "sort":
            vq, touch = get("vqsort"), get("vqsort-touch")
            if median(vq):
                arrays = "vqsort %.0f ns, /vqsort %s; vqsort first-touched %.0f ns, /it %s" % (
                    median(vq), ratio(ours, vq), median(touch), ratio(ours, touch))
            else:
                arrays = "vqsort: not built (no libhwy-dev)"
            arrays += "; std::sort %.0f ns; faults %d" % (
                median(get("stdsort")), median(faults[(label, operation, pattern, n, "dll")]))
        print("%-12s %-9s %8d %11.0f %11.0f %11.0f  %-17s %-17s  %s" % (
            operation, pattern, n, median(ours), median(std), median(boost), ratio(ours, std),
            ratio(ours, boost), arrays))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binaries", nargs="+")
    parser.add_argument("--core", type=int, default=13)
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--only", default=None, help="one operation")
    parser.add_argument("--sizes", default=None, help="only these N, comma-separated")
    parser.add_argument("--patterns", default=None, help="only these patterns, comma-separated")
    parser.add_argument("--compare", action="store_true", help="the resize rows of each build")
    args = parser.parse_args()
    cases = [c for c in CASES if args.only in (None, c[0])]
    if args.sizes:
        cases = [c for c in cases if c[2] in {int(s) for s in args.sizes.split(",")}]
    if args.patterns:
        cases = [c for c in cases if c[1] in args.patterns.split(",")]
    if args.compare:
        cases = [c for c in cases if c[0] == "resize"]
    binaries = [(b, b) for b in args.binaries]
    times, faults, retried = measure(binaries, args.core, args.runs, cases)
    for label, _ in binaries:
        if len(binaries) > 1:
            print(label)
        report(times, faults, label, cases)
    print("medians of %d processes a subject, each pinned to core %d, %d run again for the "
          "scheduler; times in ns" % (args.runs, args.core, retried))


if __name__ == "__main__":
    main()
