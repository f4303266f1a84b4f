#!/bin/sh
# Rewrite speed: `tagmira -w 13B TEXT PHOTO` on a 7.7 MB photo beside copying the
# same file and flushing the copy to the disk (`cp` then `sync FILE`), which is the
# least a safe rewrite must do. Best of RUNS (default 9) each, warm cache.
#
#   bench/write_bench.sh [TAGMIRA]
#
# The photo is the largest corpus JPEG with filler bytes after its end, 7.7 MB in
# all: the rewrite streams every byte after the Exif block whatever they are.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
tagmira=${1:-$root/build/bin/tagmira}
corpus=${TAGMIRA_CORPUS:-$root/../shared/corpus}/jpg
runs=${BENCH_RUNS:-9}

[ -x "$tagmira" ] || { echo "no tagmira at $tagmira (build first)" >&2; exit 2; }
[ -d "$corpus" ] || { echo "no corpus at $corpus" >&2; exit 2; }
case "$tagmira" in /*) ;; *) tagmira=$(pwd)/$tagmira ;; esac

work=$(mktemp -d "${TMPDIR:-/tmp}/tagmira-wbench-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

src=$(ls -S "$corpus"/*.jpg | head -n 1)
cp "$src" "$work/photo.jpg"
chmod u+w "$work/photo.jpg"
size=8074035  # 7.7 MB
have=$(wc -c < "$work/photo.jpg")
head -c $((size - have)) /dev/urandom >> "$work/photo.jpg"

# Best wall time of one command over the runs, in milliseconds.
best() {
  b=
  i=0
  while [ "$i" -lt "$runs" ]; do
    t0=$(date +%s%N)
    "$@" > /dev/null
    t1=$(date +%s%N)
    ms=$(( (t1 - t0) / 1000 ))
    if [ -z "$b" ] || [ "$ms" -lt "$b" ]; then b=$ms; fi
    i=$((i + 1))
  done
  echo "$b"
}

copy_and_flush() {
  rm -f "$work/copy.jpg"
  cp "$work/photo.jpg" "$work/copy.jpg"
  sync "$work/copy.jpg"
}
n=0
write_tag() {
  n=$((n + 1))
  "$tagmira" -w 13B "Bench $n" "$work/photo.jpg"
}

tw=$(best write_tag)
tc=$(best copy_and_flush)
echo "photo:            $(wc -c < "$work/photo.jpg") bytes"
echo "tagmira -w:       $((tw / 1000)).$(printf %03d $((tw % 1000))) ms"
echo "copy + flush:     $((tc / 1000)).$(printf %03d $((tc % 1000))) ms"
awk -v w="$tw" -v c="$tc" 'BEGIN { printf "ratio:            %.2f (target at most 1.30)\n", w / c }'
exiftool -s3 -Artist "$work/photo.jpg" 2>/dev/null | sed 's/^/last Artist:      /' || true
