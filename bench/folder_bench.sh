#!/bin/sh
# Folder job speed: `tagmira -oc TREE OUT` (one CSV per photo) and `tagmira -oh TREE
# OUT` (one HTML page per photo), each into a fresh output folder, beside
# `exiftool -fast -csv -r -EXIF:all TREE` on the same folder of photos made from the
# corpus (hard links of writable copies, so the tree costs no disk space and the page
# cache holds it). Prints the number of threads the folder jobs use (TAGMIRA_THREADS
# sets it; by default the free cores, 3 to 6) and both ratios.
#
#   bench/folder_bench.sh [PHOTOS] [TAGMIRA] [KIND]
#
# PHOTOS defaults to 2000; TAGMIRA to build/bin/tagmira of this checkout; KIND is jpg
# (the corpus JPEGs, the default) or heic (the corpus phone photos). The corpus
# is ../shared/corpus (or $TAGMIRA_CORPUS). Without exiftool only tagmira is timed.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
. "$here/photo_tree.sh"
bench_start 2000 "$@"

# Copies of every corpus JPEG, then PHOTOS hard links to them in one folder.
make_photo_tree "$count" "$corpus" "$work"
echo "tree: $count photos (hard links to $tree_sources corpus photos, $tree_bytes bytes of originals)"

threads=${TAGMIRA_THREADS:-"default (the free cores, 3 to 6)"}
echo "threads: $threads"

# Warm run, then the best of $runs runs, each into a fresh output folder. The
# folders are kept until the end: deleting thousands of files just before a run
# slows the file system's inode allocation for a while, which is not our cost.
# Sets best to the best time; the global $made counts the warm run's reports.
best_of() {
  opt=$1 ext=$2
  "$tagmira" "$opt" "$work/tree" "$work/out-warm$opt" 2>/dev/null
  made=$(find "$work/out-warm$opt" -name "*.$ext" | wc -l)
  one_run() { "$tagmira" "$opt" "$work/tree" "$work/out-$r$opt" 2>/dev/null; }
  best_time one_run
}

best_of -oc csv
best_oc=$best
printf 'tagmira -oc TREE OUT:                     %8.3f s  %9.0f photos/s  (%d CSV files, best of %d)\n' \
  "$best_oc" "$(div "$count" "$best_oc")" "$made" "$runs"
best_of -oh html
best_oh=$best
printf 'tagmira -oh TREE OUT:                     %8.3f s  %9.0f photos/s  (%d HTML files, best of %d)\n' \
  "$best_oh" "$(div "$count" "$best_oh")" "$made" "$runs"

if command -v exiftool >/dev/null 2>&1; then
  t0=$(now)
  exiftool -fast -csv -r -EXIF:all "$work/tree" > "$work/exiftool.csv" 2>/dev/null || true
  t1=$(now)
  te=$(elapsed "$t0" "$t1")
  printf 'exiftool -fast -csv -r -EXIF:all TREE:    %8.3f s  %9.0f photos/s\n' "$te" "$(div "$count" "$te")"
  printf 'ratio -oc: tagmira is %.0f times as fast\n' "$(div "$te" "$best_oc")"
  printf 'ratio -oh: tagmira is %.0f times as fast\n' "$(div "$te" "$best_oh")"
else
  echo "exiftool not installed: no comparison"
fi
