#!/bin/sh
# Batch date job speed: `tagmira -bd TREE` setting all three dates of every photo,
# the same with one photo at a time (TAGMIRA_THREADS=1, as the batch window works), and
# `exiftool -overwrite_original` setting the same three dates, each on a fresh copy of
# the same photos made from the corpus, in one run.
#
#   bench/batch_bench.sh [PHOTOS] [TAGMIRA] [KIND]
#
# PHOTOS defaults to 2000; TAGMIRA to build/bin/tagmira of this checkout; KIND is jpg
# (the corpus JPEGs, the default) or heic (the corpus phone photos). The corpus is
# ../shared/corpus (or $TAGMIRA_CORPUS). Without exiftool only tagmira is timed.
# The trees are separate copies (a rewrite replaces each photo, so hard links would
# not do), written and synced before any program runs.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
count=${1:-2000}
tagmira=${2:-$root/build/bin/tagmira}
kind=${3:-jpg}
corpus=${TAGMIRA_CORPUS:-$root/../shared/corpus}/$kind

[ -x "$tagmira" ] || { echo "no tagmira at $tagmira (build first)" >&2; exit 2; }
[ -d "$corpus" ] || { echo "no corpus at $corpus" >&2; exit 2; }
case "$tagmira" in /*) ;; *) tagmira=$(pwd)/$tagmira ;; esac

work=$(mktemp -d "${TMPDIR:-/tmp}/tagmira-batch-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

case "$kind" in
  jpg) find "$corpus" -type f \( -iname '*.jpg' -o -iname '*.jpeg' \) | sort > "$work/list" ;;
  heic) find "$corpus" -type f \( -iname '*.heic' -o -iname '*.heif' \) | sort > "$work/list" ;;
  *) echo "KIND is jpg or heic" >&2; exit 2 ;;
esac
n=$(wc -l < "$work/list")
[ "$n" -gt 0 ] || { echo "no photos in $corpus" >&2; exit 2; }
mkdir -p "$work/a" "$work/b" "$work/c"
i=0
while [ "$i" -lt "$count" ]; do
  f=$(sed -n "$((i % n + 1))p" "$work/list")
  for t in a b c; do cp "$f" "$work/$t/p$i.$kind"; done
  i=$((i + 1))
done
chmod -R u+w "$work/a" "$work/b" "$work/c"
sync
bytes=$(du -sb "$work/a" | cut -f1)
echo "trees: 3 x $count photos (copies of $n corpus photos, $bytes bytes each)"

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f", b - a }'; }
div() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f", a / b }'; }

shot="2024:05:06 07:08:09"
changed="2024:05:07 08:09:10"
digitized="2024:05:08 09:10:11"

# run_bd TREE LABEL [ENV...]: times the job on TREE and prints a line; sets t.
run_bd() {
  tree=$1 label=$2
  shift 2
  t0=$(now)
  env "$@" "$tagmira" -bd "$tree" --shot="$shot" --changed="$changed" --digitized="$digitized" \
    --add-missing=1 --sub=0 > "$work/tagmira.log" || true
  t1=$(now)
  t=$(elapsed "$t0" "$t1")
  printf '%-48s %8.3f s  %7.0f photos/s  (%s)\n' "$label" "$t" "$(div "$count" "$t")" \
    "$(tail -n 1 "$work/tagmira.log")"
}
run_bd "$work/c" "tagmira -bd TREE, one photo at a time:" TAGMIRA_THREADS=1
run_bd "$work/a" "tagmira -bd TREE --shot --changed --digitized:"

if command -v exiftool >/dev/null 2>&1; then
  t0=$(now)
  exiftool -q -q -overwrite_original -DateTimeOriginal="$shot" -ModifyDate="$changed" \
    -CreateDate="$digitized" "$work/b" > /dev/null 2>&1 || true
  t1=$(now)
  te=$(elapsed "$t0" "$t1")
  printf '%-48s %8.3f s  %7.0f photos/s\n' "exiftool -overwrite_original (three dates) TREE:" "$te" \
    "$(div "$count" "$te")"
  printf 'ratio: tagmira is %.1f times as fast\n' "$(div "$te" "$t")"
else
  echo "exiftool not installed: no comparison"
fi
