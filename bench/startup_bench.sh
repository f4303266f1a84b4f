#!/bin/sh
# Start-up of a command-line job: `tagmira --version` and a text report of the sample
# photo (`-ot`, which reads the photo and writes a report without flushing it), beside
# `/bin/true` (the cost of any process), a C++ program that only prints (the cost of the
# C++ runtime) and exiv2 doing the same two things. hyperfine, RUNS runs each (default
# 500), warm cache; the minimum and the median are printed, the minimum being what a
# quiet machine gives. Then what one `--version` asks of the system: its syscalls and
# the failed ones (strace -c), the libraries it loads and the loader's relocations.
#
#   bench/startup_bench.sh [TAGMIRA]
#
# Target: a job starts within 3 ms.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
tagmira=${1:-$root/build/bin/tagmira}
runs=${BENCH_RUNS:-500}
[ -x "$tagmira" ] || { echo "no tagmira at $tagmira (build first)" >&2; exit 2; }
case "$tagmira" in /*) ;; *) tagmira=$(pwd)/$tagmira ;; esac
command -v hyperfine >/dev/null || { echo "hyperfine is not installed" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tagmira-sbench-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
cp "$root/res/sample.jpg" "$work/photo.jpg"
printf '#include <cstdio>\n#include <string>\nint main(int, char** v) { std::string s(v[0]); std::printf("%%zu\\n", s.size()); }\n' \
  > "$work/hello.cpp"
cxx=
if c++ -O2 -o "$work/hello" "$work/hello.cpp" 2>/dev/null; then cxx="$work/hello"; fi

set -- "/bin/true"
[ -n "$cxx" ] && set -- "$@" "$cxx"
set -- "$@" "$tagmira --version" "$tagmira -ot $work/photo.jpg $work/report.txt"
if command -v exiv2 >/dev/null; then set -- "$@" "exiv2 --version" "exiv2 $work/photo.jpg"; fi

cd "$work"
# Jobs touch no display.
env -u DISPLAY -u WAYLAND_DISPLAY hyperfine -N -w 20 -r "$runs" --export-json "$work/times.json" "$@" >/dev/null 2>&1
python3 - "$work/times.json" "$work" <<'PY'
import json, statistics, sys
print("%-52s %9s %9s" % ("command", "min ms", "median ms"))
for r in json.load(open(sys.argv[1]))["results"]:
    t = sorted(r["times"])
    cmd = r["command"].replace(sys.argv[2] + "/", "")
    print("%-52s %9.2f %9.2f" % (cmd, t[0] * 1e3, statistics.median(t) * 1e3))
PY

if command -v strace >/dev/null; then
  strace -f -c -o "$work/strace.txt" "$tagmira" --version >/dev/null
  tail -n 1 "$work/strace.txt" | awk '{print "syscalls of one --version: " $(NF-2) ", failed: " $(NF-1)}'
fi
echo "libraries loaded: $(LD_TRACE_LOADED_OBJECTS=1 "$tagmira" | grep -c '=>')"
LD_DEBUG=statistics "$tagmira" --version 2>&1 >/dev/null | grep -E "number of relocations:|relative relocations" | head -n 2 |
  sed 's/^[[:space:]]*[0-9]*:[[:space:]]*/loader: /'
exit 0
