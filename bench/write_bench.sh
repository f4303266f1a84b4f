#!/bin/sh
# Rewrite speed of one `tagmira -w 13B TEXT PHOTO`, beside the peers doing the same
# to the same photo, in one run:
#
#   1. in a folder of 1, BIG/5 and BIG entries (the photo and empty files named like
#      photos): a rewrite must not list the folder, so its time stays flat;
#   2. a 7.7 MB photo against copying it and flushing the copy (`cp` then `sync FILE`,
#      the least a safe rewrite must do), `exiftool -overwrite_original` and
#      `exiv2 -M` (neither of which flushes anything to the disk).
#
#   bench/write_bench.sh [BIG] [TAGMIRA]
#
# BIG defaults to 50000; TAGMIRA to build/bin/tagmira of this checkout. BENCH_RUNS
# (default 9) rounds, each running every command once in turn (starting at another one
# each round), so that they share the machine's load, with a sync before each; each
# command's best time is shown (warm cache). BENCH_BEFORE=PROGRAM adds rows for another
# build of tagmira (say, the one before a change). Peers that are not installed are
# left out.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
big=${1:-50000}
tagmira=${2:-$root/build/bin/tagmira}
before=${BENCH_BEFORE:-}
corpus=${TAGMIRA_CORPUS:-$root/../shared/corpus}/jpg
runs=${BENCH_RUNS:-9}

[ -x "$tagmira" ] || { echo "no tagmira at $tagmira (build first)" >&2; exit 2; }
[ -d "$corpus" ] || { echo "no corpus at $corpus" >&2; exit 2; }
case "$tagmira" in /*) ;; *) tagmira=$(pwd)/$tagmira ;; esac
have() { command -v "$1" > /dev/null 2>&1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tagmira-wbench-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

src=$(ls -S "$corpus"/*.jpg | head -n 1)
mid=$((big / 5))
[ "$mid" -ge 2 ] || mid=2
for n in 1 "$mid" "$big"; do
  mkdir "$work/f$n"
  cp "$src" "$work/f$n/photo.jpg"
  chmod u+w "$work/f$n/photo.jpg"
  if [ "$n" -gt 1 ]; then (cd "$work/f$n" && seq -f 'p%06g.jpg' 2 "$n" | xargs touch); fi
done
# The large photo: filler bytes after the picture's end, 7.7 MB in all (a rewrite
# streams every byte after the Exif block whatever they are).
mkdir "$work/large"
cp "$src" "$work/large/photo.jpg"
chmod u+w "$work/large/photo.jpg"
size=8074035
head -c $((size - $(wc -c < "$work/large/photo.jpg"))) /dev/urandom >> "$work/large/photo.jpg"
sync

# The commands: "label|shell command" with $P for the photo; run in the photo's folder.
seqno=0
tagmira_w() { seqno=$((seqno + 1)); "$1" -w 13B "Bench $seqno" "$2"; }
copy_flush() { rm -f "$1.copy"; cp "$1" "$1.copy"; sync "$1.copy"; }
exiftool_w() { seqno=$((seqno + 1)); exiftool -q -overwrite_original -Artist="Bench $seqno" "$1"; }
exiv2_w() { seqno=$((seqno + 1)); exiv2 -M"set Exif.Image.Artist Bench $seqno" "$1"; }
commands() {
  echo "tagmira -w|tagmira_w $tagmira"
  [ -z "$before" ] || echo "tagmira -w (BENCH_BEFORE)|tagmira_w $before"
  echo "cp + sync FILE|copy_flush"
  have exiftool && echo "exiftool -overwrite_original|exiftool_w"
  have exiv2 && echo "exiv2 -M (per photo)|exiv2_w"
  return 0
}

# timed PHOTO: the best wall time of each command over the rounds, in microseconds, one
# "label|us" line per command, in the order of commands().
timed() {
  photo=$1
  commands > "$work/cmds"
  : > "$work/best"
  nc=$(wc -l < "$work/cmds")
  i=0
  while [ "$i" -lt "$runs" ]; do
    # Each round starts at the next command, so that none is always first.
    r=$((i % nc))
    { tail -n +$((r + 1)) "$work/cmds"; head -n "$r" "$work/cmds"; } | awk -v r="$r" -v n="$nc" '{ print (NR + r - 1) % n + 1 "|" $0 }' > "$work/round"
    while IFS='|' read -r k label cmd; do
      # What the command before left unflushed (the peers flush nothing) would
      # otherwise reach the disk inside the next command's flush.
      sync
      t0=$(date +%s%N)
      $cmd "$photo" > /dev/null 2>&1 < /dev/null || true
      t1=$(date +%s%N)
      echo "$k|$label|$(( (t1 - t0) / 1000 ))" >> "$work/best"
    done < "$work/round"
    i=$((i + 1))
  done
  sort -t'|' -k1,1n -k3,3n "$work/best" | awk -F'|' '!seen[$1]++ { print $2 "|" $3 }'
}
ms() { awk -v u="$1" 'BEGIN { printf "%8.2f ms", u / 1000 }'; }

echo "1. one -w in a folder of 1 / $mid / $big entries (best of $runs)"
printf '%-32s %11s %11s %11s %7s\n' "" "1" "$mid" "$big" "big/1"
for n in 1 "$mid" "$big"; do timed "$work/f$n/photo.jpg" > "$work/t$n"; done
paste -d'|' "$work/t1" "$work/t$mid" "$work/t$big" | while IFS='|' read -r label a _ b _ c; do
  printf '%-32s %s %s %s %7.2f\n' "$label" "$(ms "$a")" "$(ms "$b")" "$(ms "$c")" "$(awk -v a="$a" -v c="$c" 'BEGIN { print c / a }')"
done
echo "   target: tagmira's big/1 at most 1.10"
echo
echo "2. one -w on a $(wc -c < "$work/large/photo.jpg")-byte photo (best of $runs)"
timed "$work/large/photo.jpg" > "$work/tl"
floor=$(grep '^cp + sync FILE|' "$work/tl" | cut -d'|' -f2)
while IFS='|' read -r label u; do
  printf '%-32s %s %7.2f x cp + sync\n' "$label" "$(ms "$u")" "$(awk -v u="$u" -v f="$floor" 'BEGIN { print u / f }')"
done < "$work/tl"
echo "   target: tagmira -w at most 1.20 x cp + sync"
have exiftool && exiftool -s3 -Artist "$work/large/photo.jpg" 2>/dev/null | sed 's/^/   last Artist: /' || true
exit 0
