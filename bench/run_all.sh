#!/bin/sh
# Every speed row of the README in one run: calls the benchmarks of bench/ one after
# the other and prints one markdown table (row, ours, peer or floor, ratio, target),
# with the machine's load at the start and the end. Each benchmark's own output goes
# to LOG (default a fresh folder under /tmp, kept), where a cell that could not be read
# sends the reader.
#
#   bench/run_all.sh [OC_PHOTOS] [PHOTOS] [TAGMIRA]
#
# OC_PHOTOS (default 10000) is the size of the -oc tree (oc_bench.sh, threads_bench.sh);
# PHOTOS (default 2000) that of the -bd trees (batch_bench.sh); the -w folders are
# write_bench.sh's 1, BIG/5 and BIG entries with BIG = 5 × OC_PHOTOS. TAGMIRA defaults
# to build/bin/tagmira of this checkout, picture_bench to build/bin/picture_bench beside
# it. BENCH_RUNS (default 3 here) is passed on. About 5 minutes on 15 cores.
set -u

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
oc=${1:-10000}
photos=${2:-2000}
tagmira=${3:-$root/build/bin/tagmira}
case "$tagmira" in /*) ;; *) tagmira=$(pwd)/$tagmira ;; esac
bench=$(dirname "$tagmira")/picture_bench
export BENCH_RUNS=${BENCH_RUNS:-3}
log=${LOG:-$(mktemp -d "${TMPDIR:-/tmp}/tagmira-runall-XXXXXX")}
mkdir -p "$log"
rows="$log/rows"
: > "$rows"
start_load=$(awk '{ print $1 }' /proc/loadavg)
t_start=$(date +%s)

# run NAME SCRIPT ARGS...: the script's output into LOG/NAME.txt.
run() {
  name=$1
  shift
  echo "running $name ..." >&2
  sh "$@" > "$log/$name.txt" 2>&1 || echo "(exit $?)" >> "$log/$name.txt"
}
# row WHAT OURS PEER RATIO TARGET
row() { printf '| %s | %s | %s | %s | %s |\n' "$1" "${2:-see $log}" "${3:-see $log}" "${4:-—}" "$5" >> "$rows"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "" && b != "" && b + 0 > 0) printf "%.2f", a / b }'; }

# 1, 2. One -w in folders of 1 / BIG/5 / BIG entries, and on a 7.7 MB photo.
big=$((oc * 5))
run writes "$here/write_bench.sh" "$big" "$tagmira"
w=$(awk '/^1\. /{ s = 1 } /^2\. /{ s = 2 } s == 1 && /^tagmira -w / { print $3 " / " $5 " / " $7 " ms|" $9; exit }' "$log/writes.txt")
wp=$(awk '/^2\. /{ exit } /^exiv2 -M / { print "exiv2 -M " $5 " / " $7 " / " $9 " ms"; exit }' "$log/writes.txt")
row "one \`-w\` in a folder of 1 / $((big / 5)) / $big photos" "${w%%|*}" "$wp" "${w##*|}" "the big folder within 1.1× of the 1-photo folder"
wt=$(awk '/^2\. /{ s = 1 } s && /^tagmira -w / { print $3; exit }' "$log/writes.txt")
wc=$(awk '/^2\. /{ s = 1 } s && /^cp \+ sync FILE/ { print $5; exit }' "$log/writes.txt")
row "one \`-w\` against \`cp\` + \`sync FILE\` (7.7 MB photo)" "${wt:+$wt ms}" "${wc:+$wc ms}" "$(ratio "$wt" "$wc")" "at most 1.2×"

# 3. -oc against the floor, exiftool, and under load.
run oc "$here/oc_bench.sh" "$oc" "$tagmira"
grep '^ROW|' "$log/oc.txt" | cut -d'|' -f2- | while IFS='|' read -r a b c d e; do row "$a" "$b" "$c" "$d" "$e"; done

# 4. The thread count.
run threads "$here/threads_bench.sh" "$oc" "$tagmira"
grep '^ROW|' "$log/threads.txt" | cut -d'|' -f2- | while IFS='|' read -r a b c d e; do row "$a" "$b" "$c" "$d" "$e"; done

# 5, 6. Histogram and first paint (google benchmark medians, in ms).
if [ -x "$bench" ]; then
  run picture "$here/picture_bench.sh" "$bench"
  med() { awk -v n="$1_median" '$1 == n { print $2; exit }' "$log/picture.txt"; }
  kept=$(awk '/^histogram_memory.*_median/ { for (i = 1; i <= NF; i++) if ($i ~ /^kept_MB=/) { sub("kept_MB=", "", $i); print $i; exit } }' "$log/picture.txt")
  row "histogram of a 24 MP / 50 MP photo" "$(med whole_histogram/big) / $(med whole_histogram/huge) ms, ${kept:-?} MB kept" \
    "plain decode $(med plain_full_decode/big) / $(med plain_full_decode/huge) ms" \
    "$(ratio "$(med whole_histogram/big)" "$(med plain_full_decode/big)") / $(ratio "$(med whole_histogram/huge)" "$(med plain_full_decode/huge)")" \
    "at most 1.1× the plain decode; memory back when done"
  fs=$(med first_paint/small)
  fb=$(med first_paint/big)
  fh=$(med first_paint/huge)
  row "first paint of a 24 MP / 50 MP photo against a small one" "$fb / $fh ms" "small $fs ms" \
    "$(awk -v s="$fs" -v b="$fb" -v h="$fh" 'BEGIN { if (s != "" && b != "") printf "%+.1f / %+.1f ms", b - s, h - s }')" "at most +50 ms"
else
  row "histogram; first paint" "" "" "" "(no picture_bench at $bench: build it)"
fi

# 7. The batch date job.
run batch "$here/batch_bench.sh" "$photos" "$tagmira"
bd=$(awk '/^tagmira -bd/ { for (i = 1; i <= NF; i++) if ($i == "s") { print $(i - 1); exit } }' "$log/batch.txt")
px=$(awk '/xargs -P8/ { for (i = 1; i <= NF; i++) if ($i == "s") { print $(i - 1); exit } }' "$log/batch.txt")
row "\`-bd\` over $photos photos against \`xargs -P8 exiv2\`" "${bd:+$bd s}" "${px:+$px s}" "$(ratio "$bd" "$px")" "at most 1.0 (at least exiv2 -P8's speed)"
fl=$(awk '/^floor: flushed/ { for (i = 1; i <= NF; i++) if ($i == "s") { print $(i - 1); exit } }' "$log/batch.txt")
ps=$(awk '/^the same, then sync/ { for (i = 1; i <= NF; i++) if ($i == "s") { print $(i - 1); exit } }' "$log/batch.txt")
row "\`-bd\` against the floor of a flushed safe replace (\`bench/floor_bd.c\`)" "${bd:+$bd s}" "${fl:+$fl s}" "$(ratio "$bd" "$fl")" "(how far above the floor)"
row "\`-bd\` against \`xargs -P8 exiv2\` then \`sync\`" "${bd:+$bd s}" "${ps:+$ps s}" "$(ratio "$bd" "$ps")" "(both photos on the disk)"

# 8. Start-up of a job.
if [ -f "$here/startup_bench.sh" ]; then
  BENCH_RUNS=200 run startup "$here/startup_bench.sh" "$tagmira"
  st=$(awk '$1 ~ /tagmira$/ && $2 == "--version" { print $3; exit }' "$log/startup.txt")
  tr=$(awk '$1 == "/bin/true" { print $2; exit }' "$log/startup.txt")
  row "start-up of a job (\`--version\`, best)" "${st:+$st ms}" "${tr:+/bin/true $tr ms}" "" "at most 3 ms"
else
  row "start-up of a job" "" "" "" "(no bench/startup_bench.sh)"
fi

end_load=$(awk '{ print $1 }' /proc/loadavg)
echo
echo "$(nproc) cores, load $start_load at the start and $end_load at the end, $(( $(date +%s) - t_start )) s; logs in $log"
echo
echo "| row | ours | peer / floor | ratio | target |"
echo "|---|---|---|---|---|"
cat "$rows"
