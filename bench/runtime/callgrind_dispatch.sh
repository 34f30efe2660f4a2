#!/bin/sh
# Instructions per call of each bench_dispatch case, read off callgrind's inclusive counts.
#   bench/runtime/callgrind_dispatch.sh [path/to/bench_dispatch] [iterations]
# Each count includes its loop's few instructions (counter, sum, branch).
set -eu
bench=${1:-build/default/bench/runtime/bench_dispatch}
n=${2:-1000000}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" "$bench" --callgrind "$n" >"$out/run.txt" 2>"$out/valgrind.txt"
cat "$out/run.txt"
replaces=$(sed -n 's/.*per replace case: \([0-9]*\).*/\1/p' "$out/run.txt")
callgrind_annotate --inclusive=yes --threshold=100 "$out/callgrind.out" >"$out/annotate.txt"
# Inclusive instruction count of the function whose name contains $1.
count() {
    grep -F "$1" "$out/annotate.txt" | head -n 1 | awk '{ gsub(",", "", $1); print $1 }'
}
per() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }
printf '%-44s %12s\n' "case" "instr/call"
for fn in runDirectCall runVirtualCall runGnuDispatch runCachedSend runHookedSend; do
    printf '%-44s %12s\n' "$fn" "$(per "$(count "dispatch_bench::$fn(")" "$n")"
done
for classes in 0 100 1000; do
    for runtime in runtime gnu; do
        printf '%-44s %12s\n' "${runtime}ReplaceAt${classes}Classes (set + send)" \
            "$(per "$(count "${runtime}ReplaceAt${classes}Classes(")" "$replaces")"
    done
done
