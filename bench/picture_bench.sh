#!/bin/sh
# Makes a 24-megapixel JPEG (6000 × 4000, about 5 MB as a camera writes it), a 50-megapixel
# one (8660 × 5773) and a photo of about 140 KB with ImageMagick, gives each an Exif
# thumbnail of 160 × 120 as cameras do (exiftool), then runs picture_bench on them.
# usage: bench/picture_bench.sh [build/bin/picture_bench]
# With the shared corpus beside the checkout, its iPhone HEIC is timed too. Seven runs
# of each, interleaved at random so that a slow moment of a shared machine falls on all
# of them alike; the medians count.
# Targets: a big photo's first paint (its thumbnail) no more than 50 ms after a small
# photo's; the histogram of the whole picture within 10 % of the plain full decode,
# keeping nothing once it is done.
set -e
BENCH=${1:-build/bin/picture_bench}
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
convert -size 1500x1000 plasma:fractal -blur 0x1 -resize 6000x4000! -attenuate 0.15 +noise Gaussian \
  -quality 92 "$DIR/big.jpg"
convert -size 1500x1000 plasma:fractal -blur 0x1 -resize 8660x5773! -attenuate 0.15 +noise Gaussian \
  -quality 92 "$DIR/huge.jpg"
convert -size 640x480 plasma:fractal -attenuate 0.3 +noise Gaussian -quality 90 "$DIR/small.jpg"
for f in big huge small; do
  convert "$DIR/$f.jpg" -thumbnail 160x120 -quality 80 "$DIR/$f-thumb.jpg"
  exiftool -q -overwrite_original -Make=Bench "-ThumbnailImage<=$DIR/$f-thumb.jpg" "$DIR/$f.jpg"
done
ls -l "$DIR/big.jpg" "$DIR/huge.jpg" "$DIR/small.jpg"
HEIC=${TAGMIRA_CORPUS:-$(dirname "$0")/../../shared/corpus}/heic/iPhone_11_Pro_Max.HEIC
[ -f "$HEIC" ] || HEIC=
"$BENCH" "$DIR/big.jpg" "$DIR/small.jpg" "$DIR/huge.jpg" $HEIC --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true
