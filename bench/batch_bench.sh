#!/bin/sh
# Batch date job speed: `tagmira -bd TREE` setting all three dates of every photo, the
# same with one photo at a time (TAGMIRA_THREADS=1), and the peers setting the same
# three dates: `exiftool -overwrite_original` (one process for the tree), exiv2 one
# process per photo, and exiv2 in 8 processes at once (`xargs -P8`). Each on a fresh
# copy of the same photos made from the corpus, in one run. Neither peer flushes
# anything to the disk; tagmira flushes each photo before its rename and each folder
# once per batch of renames.
#
#   bench/batch_bench.sh [PHOTOS] [TAGMIRA] [KIND]
#
# PHOTOS defaults to 2000; TAGMIRA to build/bin/tagmira of this checkout; KIND is jpg
# (the corpus JPEGs, the default) or heic (the corpus phone photos). The corpus is
# ../shared/corpus (or $TAGMIRA_CORPUS). BENCH_BEFORE=PROGRAM adds a row for another
# build of tagmira (say, the one before a change). Peers that are not installed are
# left out. The trees are separate copies (a rewrite replaces each photo, so hard links
# would not do), written and synced before any program runs.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
count=${1:-2000}
tagmira=${2:-$root/build/bin/tagmira}
kind=${3:-jpg}
before=${BENCH_BEFORE:-}
corpus=${TAGMIRA_CORPUS:-$root/../shared/corpus}/$kind

[ -x "$tagmira" ] || { echo "no tagmira at $tagmira (build first)" >&2; exit 2; }
[ -d "$corpus" ] || { echo "no corpus at $corpus" >&2; exit 2; }
case "$tagmira" in /*) ;; *) tagmira=$(pwd)/$tagmira ;; esac
have() { command -v "$1" > /dev/null 2>&1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tagmira-batch-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

case "$kind" in
  jpg) find "$corpus" -type f \( -iname '*.jpg' -o -iname '*.jpeg' \) | sort > "$work/list" ;;
  heic) find "$corpus" -type f \( -iname '*.heic' -o -iname '*.heif' \) | sort > "$work/list" ;;
  *) echo "KIND is jpg or heic" >&2; exit 2 ;;
esac
n=$(wc -l < "$work/list")
[ "$n" -gt 0 ] || { echo "no photos in $corpus" >&2; exit 2; }
trees="a c"
[ -z "$before" ] || trees="$trees f"
have exiftool && trees="$trees b"
have exiv2 && trees="$trees d e"
for t in $trees; do mkdir -p "$work/$t"; done
i=0
while [ "$i" -lt "$count" ]; do
  f=$(sed -n "$((i % n + 1))p" "$work/list")
  for t in $trees; do cp "$f" "$work/$t/p$i.$kind"; done
  i=$((i + 1))
done
for t in $trees; do chmod -R u+w "$work/$t"; done
sync
bytes=$(du -sb "$work/a" | cut -f1)
echo "trees: $(echo $trees | wc -w) x $count photos (copies of $n corpus photos, $bytes bytes each)"

# Each command starts after a sync: what the one before left unflushed (the peers
# flush nothing) is not written to the disk inside the next one's time.
start() { sync; date +%s.%N; }
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f", b - a }'; }
div() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f", a / b }'; }

shot="2024:05:06 07:08:09"
changed="2024:05:07 08:09:10"
digitized="2024:05:08 09:10:11"

# row LABEL SECONDS [NOTE]
row() { printf '%-44s %8.3f s  %7.0f photos/s  %5.2f x tagmira  %s\n' "$1" "$2" "$(div "$count" "$2")" "$(div "$2" "$t")" "${3:-}"; }

# run_bd PROGRAM TREE [ENV...]: times the job on TREE; sets s to the seconds and log to
# its last line.
run_bd() {
  prog=$1 tree=$2
  shift 2
  t0=$(start)
  env "$@" "$prog" -bd "$tree" --shot="$shot" --changed="$changed" --digitized="$digitized" \
    --add-missing=1 --sub=0 > "$work/tagmira.log" 2>&1 || true
  t1=$(now)
  s=$(elapsed "$t0" "$t1")
  log=$(tail -n 1 "$work/tagmira.log")
}
run_bd "$tagmira" "$work/a"
t=$s
row "tagmira -bd TREE (three dates):" "$t" "($log)"
run_bd "$tagmira" "$work/c" TAGMIRA_THREADS=1
row "tagmira -bd TREE, one photo at a time:" "$s" "($log)"
if [ -n "$before" ]; then
  run_bd "$before" "$work/f"
  row "tagmira -bd TREE (BENCH_BEFORE):" "$s" "($log)"
fi

if have exiftool; then
  t0=$(start)
  exiftool -q -q -overwrite_original -DateTimeOriginal="$shot" -ModifyDate="$changed" \
    -CreateDate="$digitized" "$work/b" > /dev/null 2>&1 || true
  t1=$(now)
  row "exiftool -overwrite_original TREE:" "$(elapsed "$t0" "$t1")"
fi
if have exiv2; then
  set -- -M"set Exif.Photo.DateTimeOriginal $shot" -M"set Exif.Image.DateTime $changed" \
    -M"set Exif.Photo.DateTimeDigitized $digitized"
  t0=$(start)
  find "$work/d" -type f -print0 | xargs -0 -n 1 exiv2 "$@" > /dev/null 2>&1 || true
  t1=$(now)
  row "exiv2 -M, one process per photo:" "$(elapsed "$t0" "$t1")"
  t0=$(start)
  find "$work/e" -type f -print0 | xargs -0 -P 8 -n 16 exiv2 "$@" > /dev/null 2>&1 || true
  t1=$(now)
  row "xargs -P8 exiv2 -M (16 photos a process):" "$(elapsed "$t0" "$t1")"
fi
echo "target: tagmira -bd at least as fast as xargs -P8 exiv2 (its x tagmira at least 1.00)"
exit 0
