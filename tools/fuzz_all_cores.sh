#!/usr/bin/env bash
# Runs the fuzz target on every core (or -j N of them) for a given time, in libFuzzer's
# fork mode: a crash, timeout or running out of memory in one worker is saved and the
# run goes on. CI keeps its own short run; this is the long one.
#
#   tools/fuzz_all_cores.sh [-j N] [-b BUILD] [-c CORPUS] SECONDS
#
# The fuzz build (clang, address and undefined sanitizers) is made in BUILD
# (default build-fuzz) when it is missing. The growing corpus lives in CORPUS (default
# BUILD/fuzz-corpus) and is kept between runs; it starts from res/sample.jpg, the seeds
# in fuzz/seeds/ (earlier crashes and timeouts, which must now run clean) and the small
# photos of ../shared/corpus when that is there. New crashes and timeouts land in
# BUILD/fuzz-artifacts/; fix each and copy it into fuzz/seeds/. The last line gives the
# number of executions.
set -euo pipefail
cd "$(dirname "$0")/.."

JOBS=$(nproc)
BUILD=build-fuzz
CORPUS=
while getopts "j:b:c:" opt; do
  case $opt in
    j) JOBS=$OPTARG ;;
    b) BUILD=$OPTARG ;;
    c) CORPUS=$OPTARG ;;
    *) echo "usage: $0 [-j N] [-b BUILD] [-c CORPUS] SECONDS" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -ne 1 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 [-j N] [-b BUILD] [-c CORPUS] SECONDS" >&2
  exit 2
fi
SECONDS_TOTAL=$1
CORPUS=${CORPUS:-$BUILD/fuzz-corpus}
ARTIFACTS=$BUILD/fuzz-artifacts

if [ ! -x "$BUILD/bin/exif_fuzz" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAGMIRA_FUZZ=ON -DTAGMIRA_SANITIZE=address,undefined \
    -DTAGMIRA_GUI=OFF -DTAGMIRA_TESTS=OFF >/dev/null
fi
ninja -C "$BUILD" exif_fuzz >/dev/null

mkdir -p "$CORPUS" "$ARTIFACTS"
SEEDS=$(mktemp -d)
trap 'rm -rf "$SEEDS"' EXIT
cp res/sample.jpg "$SEEDS/"
if [ -d fuzz/seeds ]; then cp fuzz/seeds/* "$SEEDS/" 2>/dev/null || true; fi
if [ -d ../shared/corpus/jpg ]; then
  find ../shared/corpus/jpg -name '*.jpg' -size -64k -exec cp {} "$SEEDS/" \;
fi

LOG=$BUILD/fuzz-all-cores.log
echo "fuzzing on $JOBS workers for $SECONDS_TOTAL s; log in $LOG, new findings in $ARTIFACTS/"
set +e
"$BUILD/bin/exif_fuzz" -fork="$JOBS" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
  -max_total_time="$SECONDS_TOTAL" -max_len=70000 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$ARTIFACTS/" "$CORPUS" "$SEEDS" >"$LOG" 2>&1
set -e

# The fork-mode status lines start with "#<executions>:".
EXECS=$(grep -oE '^#[0-9]+' "$LOG" | tail -n 1 | tr -d '#')
FOUND=$(find "$ARTIFACTS" -type f -newer "$SEEDS" | wc -l)
echo "new crashes, timeouts and out-of-memory inputs: $FOUND (in $ARTIFACTS/)"
echo "executions: ${EXECS:-0}"
[ "$FOUND" -eq 0 ]
