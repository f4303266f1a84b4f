#!/bin/sh
# Geotagging speed: `tagmira -gt TRACK TREE` against a track of many points, beside
# `tagmira -bd TREE --shot=…` rewriting the same photos (the writes alone) and the
# track read against an empty folder, each on a fresh copy of the same photos, in one
# run. The photos are copies of the corpus JPEGs whose shooting dates are first set
# across the track's hour.
#
#   bench/geotag_bench.sh [PHOTOS] [TRACK_POINTS] [TAGMIRA]
#
# PHOTOS defaults to 10000, TRACK_POINTS to 100000 (one a second);
# TAGMIRA to build/bin/tagmira of this checkout.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
count=${1:-10000}
points=${2:-100000}
tagmira=${3:-$root/build/bin/tagmira}
corpus=${TAGMIRA_CORPUS:-$root/../shared/corpus}/jpg
[ -x "$tagmira" ] || { echo "no tagmira at $tagmira (build first)" >&2; exit 2; }
[ -d "$corpus" ] || { echo "no corpus at $corpus" >&2; exit 2; }
case "$tagmira" in /*) ;; *) tagmira=$(pwd)/$tagmira ;; esac

work=$(mktemp -d "${TMPDIR:-/tmp}/tagmira-geotag-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

find "$corpus" -maxdepth 1 -type f -iname '*.jpg' | sort > "$work/list"
n=$(wc -l < "$work/list")
mkdir -p "$work/a" "$work/b" "$work/empty"
i=0
while IFS= read -r f; do
  cp "$f" "$work/a/src$i.jpg"
  i=$((i + 1))
done < "$work/list"
chmod u+w "$work/a"/*.jpg
# Every photo shot at the same moment inside the track; the -bd run then rewrites the
# same dates again, so both runs write every photo once.
"$tagmira" -bd "$work/a" --shot="2024:05:01 12:30:00" --add-missing=1 >/dev/null || true
i=0
while [ "$i" -lt "$count" ]; do
  cp "$work/a/src$((i % n)).jpg" "$work/b/p$i.jpg"
  i=$((i + 1))
done
rm -f "$work/a"/src*.jpg
cp -r "$work/b/." "$work/a/"
python3 - "$work/track.gpx" "$points" <<'PY'
import sys
path, n = sys.argv[1], int(sys.argv[2])
with open(path, "w") as f:
    f.write('<?xml version="1.0"?>\n<gpx version="1.1" xmlns="http://www.topografix.com/GPX/1/1"><trk><trkseg>\n')
    for i in range(n):
        # From 12:00:00 UTC on, one point a second.
        t = 12 * 3600 + i
        f.write('<trkpt lat="%.6f" lon="%.6f"><ele>%.1f</ele><time>2024-05-01T%02d:%02d:%02dZ</time></trkpt>\n'
                % (35 + i * 1e-6, 139 + i * 1e-6, i % 100, t // 3600 % 24, t // 60 % 60, t % 60))
    f.write('</trkseg></trk></gpx>\n')
PY
sync

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }

t0=$(now); "$tagmira" -gt "$work/track.gpx" "$work/empty" --tz=+00:00 >/dev/null; t1=$(now)
read_track=$(elapsed "$t0" "$t1")
t0=$(now); "$tagmira" -bd "$work/b" --shot="2024:05:01 12:30:00" >/dev/null; t1=$(now)
writes=$(elapsed "$t0" "$t1")
t0=$(now); "$tagmira" -gt "$work/track.gpx" "$work/a" --tz=+00:00 >/dev/null; t1=$(now)
geotag=$(elapsed "$t0" "$t1")
echo "photos: $count (copies of $n corpus photos); track: $points points ($(du -h "$work/track.gpx" | cut -f1))"
echo "the track read, no photo:            $read_track s"
echo "tagmira -bd TREE (the writes alone):  $writes s"
echo "tagmira -gt TRACK TREE:               $geotag s"
awk -v g="$geotag" -v w="$writes" 'BEGIN { printf "geotagging beyond the writes:         %.3f s\n", g - w }'
