#!/bin/sh
# Batch date job speed: `tagmira -bd TREE` setting all three dates of every photo
# against the peers setting the same three dates and against the floor of a safe
# rewrite (bench/floor_bd.c: an unnamed temporary file per photo, its header written
# and the rest copied in the kernel, flushed, renamed over the photo; nothing parsed),
# with and without its flush. Peers: exiv2 in 8 processes at once (`xargs -P8`), the
# same followed by a sync (its own write-out counted), then once each: tagmira with
# one photo at a time (TAGMIRA_THREADS=1), `exiftool -overwrite_original` (one process
# for the tree) and exiv2 one process per photo. exiv2 rewrites each photo in place
# (truncates it, then writes it again) and flushes nothing; tagmira flushes each photo
# before its rename and each folder once per batch of renames. exiv2 is left out for
# HEIF, which its Debian 12 version cannot write.
#
#   bench/batch_bench.sh [PHOTOS] [TAGMIRA] [KIND]
#
# PHOTOS defaults to 2000; TAGMIRA to build/bin/tagmira of this checkout; KIND is jpg
# (the corpus JPEGs, the default) or heic (the corpus phone photos). The corpus is
# ../shared/corpus (or $TAGMIRA_CORPUS). BENCH_RUNS (default 5) rounds of the first
# commands, each on a fresh copy of the same photos, written and synced before it
# starts; the median and the best of each are shown, since a disk's speed varies from
# one run to the next far more than the programs differ. BENCH_BEFORE=PROGRAM adds
# another build of tagmira to the rounds (say, the one before a change). Peers that
# are not installed are left out.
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
runs=${BENCH_RUNS:-5}
command -v cc >/dev/null || { echo "no C compiler (cc) for the floor" >&2; exit 2; }
cc -O2 -pthread -o "$work/floor_bd" "$here/floor_bd.c"

case "$kind" in
  jpg) find "$corpus" -type f \( -iname '*.jpg' -o -iname '*.jpeg' \) | sort > "$work/list" ;;
  heic) find "$corpus" -type f \( -iname '*.heic' -o -iname '*.heif' \) | sort > "$work/list" ;;
  *) echo "KIND is jpg or heic" >&2; exit 2 ;;
esac
n=$(wc -l < "$work/list")
[ "$n" -gt 0 ] || { echo "no photos in $corpus" >&2; exit 2; }
mkdir "$work/photos"
i=0
while [ "$i" -lt "$count" ]; do
  cp "$(sed -n "$((i % n + 1))p" "$work/list")" "$work/photos/p$i.$kind"
  i=$((i + 1))
done
chmod -R u+w "$work/photos"
bytes=$(du -sb "$work/photos" | cut -f1)
echo "photos: $count (copies of $n corpus photos, $bytes bytes); each command on a fresh copy"

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f", b - a }'; }
div() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f", a / b }'; }
have() { command -v "$1" > /dev/null 2>&1; }

shot="2024:05:06 07:08:09"
changed="2024:05:07 08:09:10"
digitized="2024:05:08 09:10:11"

# The commands, run on the fresh copy $tree ($work/t). Each starts after a sync: what
# the one before left unflushed (the peers flush nothing) is not written to the disk
# inside the next one's time.
bd() { env "$@" -bd "$tree" --shot="$shot" --changed="$changed" --digitized="$digitized" --add-missing=1 --sub=0 > "$work/log" 2>&1 || true; }
exiv2_p8() {
  find "$tree" -type f -print0 | xargs -0 -P 8 -n 16 exiv2 -M"set Exif.Photo.DateTimeOriginal $shot" \
    -M"set Exif.Image.DateTime $changed" -M"set Exif.Photo.DateTimeDigitized $digitized" > /dev/null 2>&1 || true
}
exiv2_p8_sync() {
  exiv2_p8
  sync
}
exiv2_each() {
  find "$tree" -type f -print0 | xargs -0 -n 1 exiv2 -M"set Exif.Photo.DateTimeOriginal $shot" \
    -M"set Exif.Image.DateTime $changed" -M"set Exif.Photo.DateTimeDigitized $digitized" > /dev/null 2>&1 || true
}
exiftool_tree() {
  exiftool -q -q -overwrite_original -DateTimeOriginal="$shot" -ModifyDate="$changed" -CreateDate="$digitized" \
    "$tree" > /dev/null 2>&1 || true
}

# timed LABEL COMMAND...: runs the command on a fresh copy of the photos and appends
# "LABEL|seconds" to the times.
timed() {
  label=$1
  shift
  rm -rf "$work/t"
  cp -R "$work/photos" "$work/t"
  tree=$work/t
  sync
  t0=$(now)
  "$@"
  t1=$(now)
  echo "$label|$(elapsed "$t0" "$t1")" >> "$work/times"
}
# exiv2 0.27 cannot write HEIF: it would fail at once on every photo.
exiv2=""
if [ "$kind" = jpg ] && have exiv2; then exiv2=exiv2; fi
: > "$work/times"
r=0
while [ "$r" -lt "$runs" ]; do
  timed tagmira bd "$tagmira"
  [ -z "$before" ] || timed before bd "$before"
  timed floor "$work/floor_bd" "$work/t" 24 flush
  timed floor_noflush "$work/floor_bd" "$work/t" 24 noflush
  if [ -n "$exiv2" ]; then
    timed exiv2_p8 exiv2_p8
    timed exiv2_p8_sync exiv2_p8_sync
  fi
  r=$((r + 1))
done
last_log=$(tail -n 1 "$work/log")
timed one_thread bd TAGMIRA_THREADS=1 "$tagmira"
one_log=$(tail -n 1 "$work/log")
have exiftool && timed exiftool exiftool_tree
[ -z "$exiv2" ] || timed exiv2_each exiv2_each

# median LABEL / best LABEL: of the label's times.
median() { grep "^$1|" "$work/times" | cut -d'|' -f2 | sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
best() { grep "^$1|" "$work/times" | cut -d'|' -f2 | sort -g | head -n 1; }
t=$(median tagmira)
# row LABEL KEY [NOTE]: the median (and the best, of several runs) of KEY.
row() {
  m=$(median "$2")
  [ -n "$m" ] || return 0
  k=$(grep -c "^$2|" "$work/times")
  if [ "$k" -gt 1 ]; then b=" (best $(printf '%.3f' "$(best "$2")") s of $k)"; else b=" (one run)"; fi
  printf '%-44s %8.3f s  %7.0f photos/s  %5.2f x tagmira%s  %s\n' "$1" "$m" "$(div "$count" "$m")" "$(div "$m" "$t")" "$b" "${3:-}"
}
row "tagmira -bd TREE (three dates):" tagmira "($last_log)"
row "tagmira -bd TREE (BENCH_BEFORE):" before
row "floor: flushed safe replace, 24 threads:" floor
row "floor without its flush:" floor_noflush
row "xargs -P8 exiv2 -M (16 photos a process):" exiv2_p8
row "the same, then sync:" exiv2_p8_sync
row "tagmira -bd TREE, one photo at a time:" one_thread "($one_log)"
row "exiftool -overwrite_original TREE:" exiftool
row "exiv2 -M, one process per photo:" exiv2_each
echo "target: tagmira -bd at least as fast as xargs -P8 exiv2 (its x tagmira at least 1.00)"
exit 0
