#!/bin/sh
# The thread count of `tagmira -oc TREE OUT`: the same job on 1, 2, 4, 6, 8 and 15
# threads (TAGMIRA_THREADS) and on the default count, in one run, so that one can see
# where more threads stop gaining and that the default is not slower than the best.
#
#   bench/threads_bench.sh [PHOTOS] [TAGMIRA]
#
# PHOTOS defaults to 10000; TAGMIRA to build/bin/tagmira of this checkout. BENCH_RUNS
# (default 5) rounds, each running every count once into a fresh output folder; each
# count's best time is shown. The default's worker count is read from its clone3
# calls (strace, when installed). The last line is "ROW|…" for bench/run_all.sh.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
. "$here/photo_tree.sh"
bench_start 10000 "${1:-}" "${2:-}"
make_photo_tree "$count" "$corpus" "$work"
echo "tree: $count photos; $(awk '{ print "load " $1 ", " $4 " runnable" }' /proc/loadavg); best of $runs"

counts="1 2 4 6 8 15 default"
: > "$work/times"
n_out=0
r=0
while [ "$r" -lt "$runs" ]; do
  for c in $counts; do
    n_out=$((n_out + 1))
    mkdir "$work/out$n_out"
    t0=$(now)
    if [ "$c" = default ]; then
      env -u TAGMIRA_THREADS "$tagmira" -oc "$work/tree" "$work/out$n_out" > /dev/null 2>&1 || true
    else
      TAGMIRA_THREADS=$c "$tagmira" -oc "$work/tree" "$work/out$n_out" > /dev/null 2>&1 || true
    fi
    t1=$(now)
    echo "$c $(elapsed "$t0" "$t1")" >> "$work/times"
  done
  r=$((r + 1))
done
sort -k1,1 -k2,2g "$work/times" | awk '!seen[$1]++' > "$work/best"
one=$(awk '$1 == "1" { print $2 }' "$work/best")
for c in $counts; do
  awk -v c="$c" -v one="$one" -v n="$count" '$1 == c { printf "  %-8s %8.3f s  %8.0f photos/s  %5.2f x one thread\n", c, $2, n / $2, one / $2 }' "$work/best"
done
workers=""
if command -v strace >/dev/null 2>&1; then
  mkdir "$work/out-strace"
  workers=$(env -u TAGMIRA_THREADS strace -f -e trace=clone3,clone -o "$work/strace.txt" "$tagmira" -oc "$work/tree" "$work/out-strace" \
    > /dev/null 2>&1 && grep -c 'clone' "$work/strace.txt" || true)
  echo "  the default started $workers worker threads just now"
fi
# The best of the other counts: the count the default chose is the same job as the
# default, and their difference only the spread between runs.
bestc=$(grep -v '^default ' "$work/best" | awk -v w="${workers:-}" '$1 != w' | sort -k2,2g | head -n 1)
def=$(awk '$1 == "default" { print $2 }' "$work/best")
printf 'ROW|threads: the default count against the best other count|%.3f s (%s threads)|%s threads %.3f s|%.2f|at most 1.05 (no count faster than the default)\n' \
  "$def" "${workers:-?}" "${bestc% *}" "${bestc#* }" "$(div "$def" "${bestc#* }")"
