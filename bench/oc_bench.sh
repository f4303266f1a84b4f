#!/bin/sh
# `tagmira -oc TREE OUT` (one CSV report per photo, one output folder) against its
# floor and its peer, on a quiet machine and under load, in one run:
#
#   1. quiet: tagmira with its default threads beside floor_oc (bench/floor_oc.c, a C
#      loop that reads each photo's first 8 KB and creates a 4 KB file, 8 threads);
#   2. the same folder through `exiftool -fast -csv -EXIF:all` (on a sample of
#      EXIFTOOL_PHOTOS photos, default 500, since it takes minutes for thousands);
#   3. under load: LOAD busy loops in another session (default one per core,
#      bench/busy_load.sh), then tagmira with its default threads, tagmira on one
#      thread (TAGMIRA_THREADS=1) and the floor, in turn.
#
#   bench/oc_bench.sh [PHOTOS] [TAGMIRA] [LOAD]
#
# PHOTOS defaults to 10000; TAGMIRA to build/bin/tagmira of this checkout. The tree is
# hard links to copies of the corpus JPEGs (bench/photo_tree.sh). BENCH_RUNS (default
# 5) rounds, each running every command once into a fresh output folder, so that they
# share the load; each command's best time is shown (warm cache). The last lines are
# "ROW|what|ours|floor or peer|ratio|target" for bench/run_all.sh.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
. "$here/photo_tree.sh"
. "$here/busy_load.sh"
load=${3:-$(nproc)}
bench_start 10000 "${1:-}" "${2:-}"
command -v cc >/dev/null || { echo "no C compiler (cc) for the floor" >&2; exit 2; }
cc -O2 -pthread -o "$work/floor_oc" "$here/floor_oc.c"
make_photo_tree "$count" "$corpus" "$work"
echo "tree: $count photos (hard links to $tree_sources corpus photos)"

# rounds LABEL:COMMAND...: BENCH_RUNS rounds of every command, each into a fresh
# folder ($out); prints "LABEL|best seconds" per command, in order. The folders stay
# until the end: removing thousands of files just before a run slows the next one.
n_out=0
rounds() {
  : > "$work/times"
  r=0
  while [ "$r" -lt "$runs" ]; do
    k=0
    for c in "$@"; do
      k=$((k + 1))
      n_out=$((n_out + 1))
      out="$work/out$n_out"
      mkdir "$out"
      t0=$(now)
      eval "${c#*:}" > /dev/null 2>&1 || true
      t1=$(now)
      echo "$k|${c%%:*}|$(elapsed "$t0" "$t1")" >> "$work/times"
    done
    r=$((r + 1))
  done
  sort -t'|' -k1,1n -k3,3g "$work/times" | awk -F'|' '!seen[$1]++ { print $2 "|" $3 }'
}
best_of() { grep "^$1|" "$2" | cut -d'|' -f2; }
show() { while IFS='|' read -r label s; do printf '  %-34s %8.3f s  %8.0f photos/s\n' "$label" "$s" "$(div "$count" "$s")"; done < "$1"; }

echo "1. quiet ($(load_now); best of $runs)"
rounds 'tagmira:"$tagmira" -oc "$work/tree" "$out"' 'floor:"$work/floor_oc" "$work/tree" "$out" 8' > "$work/quiet"
show "$work/quiet"
tq=$(best_of tagmira "$work/quiet")
fq=$(best_of floor "$work/quiet")
printf '  tagmira / floor: %.2f\n' "$(div "$tq" "$fq")"

pe=""
if command -v exiftool >/dev/null 2>&1; then
  sample=${EXIFTOOL_PHOTOS:-500}
  [ "$sample" -le "$count" ] || sample=$count
  mkdir "$work/sample"
  ls "$work/tree" | head -n "$sample" | while IFS= read -r f; do ln "$work/tree/$f" "$work/sample/$f"; done
  t0=$(now)
  exiftool -fast -csv -r -EXIF:all "$work/sample" > "$work/exiftool.csv" 2>/dev/null || true
  t1=$(now)
  te=$(elapsed "$t0" "$t1")
  pe=$(div "$sample" "$te")
  echo "2. exiftool -fast -csv -EXIF:all on $sample photos: $(printf '%.3f' "$te") s, $(printf '%.0f' "$pe") photos/s"
  printf '  tagmira is %.0f times as fast\n' "$(div "$(div "$count" "$tq")" "$pe")"
else
  echo "2. exiftool not installed: no comparison"
fi

echo "3. under load: $load busy loops in another session"
start_load "$load"
echo "  $(load_now)"
rounds 'tagmira:"$tagmira" -oc "$work/tree" "$out"' 'tagmira, 1 thread:TAGMIRA_THREADS=1 "$tagmira" -oc "$work/tree" "$out"' \
  'floor:"$work/floor_oc" "$work/tree" "$out" 8' > "$work/loaded"
echo "  $(load_now)"
stop_load
show "$work/loaded"
tl=$(best_of tagmira "$work/loaded")
t1l=$(best_of "tagmira, 1 thread" "$work/loaded")
fl=$(best_of floor "$work/loaded")
printf '  tagmira / one thread: %.2f   tagmira / floor: %.2f\n' "$(div "$tl" "$t1l")" "$(div "$tl" "$fl")"

printf 'ROW|`-oc` over %d photos against the floor (quiet)|%.3f s|floor %.3f s|%.2f|at the floor (1.0)\n' \
  "$count" "$tq" "$fq" "$(div "$tq" "$fq")"
[ -z "$pe" ] || printf 'ROW|`-oc` against `exiftool -fast -csv -EXIF:all`|%.0f photos/s|%.0f photos/s|%.0f× as fast|keep (212× before)\n' \
  "$(div "$count" "$tq")" "$pe" "$(div "$(div "$count" "$tq")" "$pe")"
printf 'ROW|`-oc` under load (%d busy loops; one thread beside it)|%.3f s|one thread %.3f s, floor %.3f s|%.2f|at most 1.0 (never slower than one thread)\n' \
  "$load" "$tl" "$t1l" "$fl" "$(div "$tl" "$t1l")"
