#!/bin/sh
# Makes a 24-megapixel JPEG (6000 × 4000, about 5 MB as a camera writes it) and a photo of about
# 140 KB with ImageMagick, then runs picture_bench on them.
# usage: bench/picture_bench.sh [build/bin/picture_bench]
# With the shared corpus beside the checkout, its iPhone HEIC is timed too.
# Target: the big photo's picture ready no more than 100 ms after the small one's, and
# holding no more than 10 MB (picture_MB) until a view asks for the full size.
set -e
BENCH=${1:-build/bin/picture_bench}
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
convert -size 1500x1000 plasma:fractal -blur 0x1 -resize 6000x4000! -attenuate 0.15 +noise Gaussian \
  -quality 92 "$DIR/big.jpg"
convert -size 640x480 plasma:fractal -attenuate 0.3 +noise Gaussian -quality 90 "$DIR/small.jpg"
ls -l "$DIR/big.jpg" "$DIR/small.jpg"
HEIC=${TAGMIRA_CORPUS:-$(dirname "$0")/../../shared/corpus}/heic/iPhone_11_Pro_Max.HEIC
[ -f "$HEIC" ] || HEIC=
"$BENCH" "$DIR/big.jpg" "$DIR/small.jpg" $HEIC --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
