"""Runs one_call in a fresh process for every measurement, pinned to one core, and prints the
medians beside std::list's, Boost.Container's and (for sort) the arrays' times.

    python3 bench/one_call.py BUILD/bench/one_call [--core C] [--runs R] [--only OPERATION]
    python3 bench/one_call.py --compare A B ...  # the resize rows of two builds, side by side

Every repetition runs each case once on each list in turn, so that a spell of load on the
machine falls on all of them alike; the medians are taken over the repetitions.
"""

import argparse
import statistics
import subprocess

SIZES = (8, 1000, 1000000)
REMOVALS = ("none", "all", "alternate", "runs", "random")
CASES = (
    [("remove_if", p, n) for p in REMOVALS for n in SIZES]
    + [("remove", p, n) for p in REMOVALS for n in SIZES]
    + [("unique", p, 1000000) for p in ("runs", "distinct", "equal")]
    + [("sort", "random", n) for n in (1000, 1000000)]
    + [("reverse-walk", "fresh", n) for n in SIZES]
    + [("resize", p, 1000000) for p in ("program", "alone")]
)
LISTS = ("dll", "std", "boost")
ARRAYS = ("vqsort", "stdsort")


def one(binary, core, side, operation, pattern, n):
    done = subprocess.run(["taskset", "-c", str(core), binary, side, operation, pattern, str(n)],
                          capture_output=True, text=True, check=False)
    if done.returncode == 3:
        return None  # vqsort not built in
    if done.returncode != 0:
        raise SystemExit(done.stderr)
    return int(done.stdout)


def measure(binaries, core, runs, cases):
    times = {}
    for _ in range(runs):
        for operation, pattern, n in cases:
            sides = LISTS + (ARRAYS if operation == "sort" else ())
            for label, binary in binaries:
                for side in sides:
                    ns = one(binary, core, side, operation, pattern, n)
                    if ns is not None:
                        times.setdefault((label, operation, pattern, n, side), []).append(ns)
    return {key: statistics.median(values) for key, values in times.items()}


def report(times, label, cases):
    print("%-10s %-9s %8s %12s %12s %12s %7s %7s  %s" % (
        "operation", "pattern", "N", "this list", "std::list", "Boost", "/std", "/Boost",
        "arrays"))
    for operation, pattern, n in cases:
        get = lambda side: times.get((label, operation, pattern, n, side))  # noqa: E731
        ours, std, boost = get("dll"), get("std"), get("boost")
        arrays = ""
        if operation == "sort":
            vq = get("vqsort")
            arrays = ("vqsort %.0f ns, this list / vqsort %.2f" % (vq, ours / vq)
                      if vq else "vqsort: not built (no libhwy-dev)")
            arrays += "; std::sort %.0f ns" % get("stdsort")
        print("%-10s %-9s %8d %12.0f %12.0f %12.0f %7.2f %7.2f  %s" % (
            operation, pattern, n, ours, std, boost, ours / std, ours / boost, arrays))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binaries", nargs="+")
    parser.add_argument("--core", type=int, default=13)
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--only", default=None, help="one operation")
    parser.add_argument("--compare", action="store_true", help="the resize rows of each build")
    args = parser.parse_args()
    cases = [c for c in CASES if args.only in (None, c[0])]
    if args.compare:
        cases = [c for c in cases if c[0] == "resize"]
    binaries = [(b, b) for b in args.binaries]
    times = measure(binaries, args.core, args.runs, cases)
    for label, _ in binaries:
        if len(binaries) > 1:
            print(label)
        report(times, label, cases)
    print("medians of %d processes, each pinned to core %d; times in ns" % (args.runs, args.core))


if __name__ == "__main__":
    main()
