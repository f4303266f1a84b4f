#!/bin/sh
# Summary job speed: `tagmira -os TREE OUT` with the 28 default rows (one CSV for the
# whole folder) beside exiftool writing the same 28 columns as one CSV
# (`exiftool -fast -csv` with the corresponding tag names) on the same tree of photos
# made from the corpus, in one run.
#
#   bench/summary_bench.sh [PHOTOS] [TAGMIRA] [KIND]
#
# PHOTOS defaults to 2000; TAGMIRA to build/bin/tagmira of this checkout; KIND is jpg
# (the corpus JPEGs, the default) or heic (the corpus phone photos). The corpus
# is ../shared/corpus (or $TAGMIRA_CORPUS). Without exiftool only tagmira is timed.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
. "$here/photo_tree.sh"
bench_start 2000 "$@"
make_photo_tree "$count" "$corpus" "$work"
echo "tree: $count photos (hard links to $tree_sources corpus photos, $tree_bytes bytes of originals)"

# The default rows of the catalogue and, in the same order, exiftool's names for them.
rows=1,2,7,8,9,10,11,12,13,16,21,24,32,44,47,65,66,67,68,83,84,87,103,108,109,110,117,118
tags="-FileName -FileSize -IFD0:ImageDescription -IFD0:Make -IFD0:Model -IFD0:Orientation
  -IFD0:XResolution -IFD0:YResolution -IFD0:ResolutionUnit -IFD0:ModifyDate
  -IFD0:YCbCrPositioning -IFD0:ExifOffset -ExifIFD:ExposureTime -ExifIFD:ExifVersion
  -ExifIFD:ComponentsConfiguration -ExifIFD:FlashpixVersion -ExifIFD:ColorSpace
  -ExifIFD:ExifImageWidth -ExifIFD:ExifImageHeight -ExifIFD:ExposureMode
  -ExifIFD:WhiteBalance -ExifIFD:SceneCaptureType -IFD1:Compression -IFD1:XResolution
  -IFD1:YResolution -IFD1:ResolutionUnit -IFD1:ThumbnailOffset -IFD1:ThumbnailLength"

threads=${TAGMIRA_THREADS:-"default (the free cores, 3 to 6)"}
echo "threads: $threads"

# A warm run, then the best of $runs runs; then the same on one thread, whose CSV must
# be the same bytes.
"$tagmira" -os "$work/tree" "$work/warm.csv" "--rows=$rows" --sub=0
lines=$(($(wc -l < "$work/warm.csv") - 2))
best_time "$tagmira" -os "$work/tree" "$work/out.csv" "--rows=$rows" --sub=0
rate=$(div "$count" "$best")
csvbytes=$(wc -c < "$work/out.csv")
printf 'tagmira -os TREE OUT --rows=(28 default):   %8.3f s  %9.0f photos/s  (%d lines, %d bytes, best of %d)\n' \
  "$best" "$rate" "$lines" "$csvbytes" "$runs"
best_multi=$best
best_time env TAGMIRA_THREADS=1 "$tagmira" -os "$work/tree" "$work/one.csv" "--rows=$rows" --sub=0
printf 'the same on one thread:                     %8.3f s  %9.0f photos/s\n' "$best" "$(div "$count" "$best")"
if ! cmp -s "$work/out.csv" "$work/one.csv"; then
  echo "the CSV on one thread differs" >&2
  exit 1
fi
if [ -x /usr/bin/time ]; then
  /usr/bin/time -f '%M' -o "$work/rss" "$tagmira" -os "$work/tree" "$work/out.csv" "--rows=$rows" --sub=0
  printf 'tagmira peak memory: %d KiB\n' "$(cat "$work/rss")"
fi

if command -v exiftool >/dev/null 2>&1; then
  t0=$(now)
  # shellcheck disable=SC2086
  exiftool -fast -csv $tags "$work/tree" > "$work/exiftool.csv" 2>/dev/null || true
  t1=$(now)
  te=$(elapsed "$t0" "$t1")
  erate=$(div "$count" "$te")
  ratio=$(div "$te" "$best_multi")
  printf 'exiftool -fast -csv (the 28 tags) TREE:     %8.3f s  %9.0f photos/s  (%d lines)\n' \
    "$te" "$erate" "$(($(wc -l < "$work/exiftool.csv") - 1))"
  printf 'ratio: tagmira is %.0f times as fast\n' "$ratio"
else
  echo "exiftool not installed: no comparison"
fi
