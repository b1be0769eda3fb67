#!/bin/sh
# Prints what DLL_HARDENED costs, case by case: instructions counted by callgrind (which the
# machine's load does not move) and the best round's time, each with and without it.
# Usage: bench/hardening_cost.sh BUILD_DIR   (a bench preset build, say build/bench)
set -eu
build=${1:-build/bench}/bench
plain=$build/hardening_cost
hardened=$build/hardening_cost_hardened
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

instructions() { # program case n rounds
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$scratch/out" \
        "$@" >/dev/null 2>&1
    sed -n 's/^totals: //p' "$scratch/out"
}
best_time() { # program case n rounds: the best of five runs
    for run in 1 2 3 4 5; do "$@"; done | sort -g | head -n 1
}

printf '%-13s %8s %14s %14s %6s %10s %10s %6s\n' case N instructions hardened ratio \
    'ns/elem' hardened ratio
for n in 1000 1000000; do
    for case in forward backward ends insert_erase splice sort; do
        rounds=$((n == 1000 ? 200 : 3))
        ip=$(instructions "$plain" "$case" "$n" "$rounds")
        ih=$(instructions "$hardened" "$case" "$n" "$rounds")
        rounds=$((n == 1000 ? 20000 : 20))
        tp=$(best_time "$plain" "$case" "$n" "$rounds")
        th=$(best_time "$hardened" "$case" "$n" "$rounds")
        awk -v c="$case" -v n="$n" -v ip="$ip" -v ih="$ih" -v tp="$tp" -v th="$th" 'BEGIN {
            printf "%-13s %8d %14d %14d %6.3f %10.3f %10.3f %6.3f\n", c, n, ip, ih, ih / ip,
                tp, th, th / tp }'
    done
done
