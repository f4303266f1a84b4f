# Shared by the benchmarks (sourced, not run, with $here set to the bench folder): the
# arguments and the work folder, a folder of photos made from the corpus, and the
# arithmetic of the timings.
#
#   bench_start DEFAULT_COUNT [PHOTOS] [TAGMIRA] [KIND]
#
# sets count (PHOTOS or DEFAULT_COUNT), tagmira (an absolute path; build/bin/tagmira of
# this checkout by default), kind (KIND: jpg, the default, or heic for the phone
# photos), corpus (../shared/corpus/KIND or $TAGMIRA_CORPUS/KIND), runs
# ($BENCH_RUNS or 5) and work (a fresh folder, removed at the end).
#
#   make_photo_tree COUNT CORPUS WORK
#
# makes writable copies of every corpus photo of the kind in WORK/src, then COUNT hard links to them
# in WORK/tree (so the tree costs no disk space and the page cache holds it), and sets
# tree_sources to the number of corpus photos and tree_bytes to their size.

bench_start() {
  root=$(dirname "$here")
  count=${2:-$1}
  tagmira=${3:-$root/build/bin/tagmira}
  kind=${4:-jpg}
  case "$kind" in jpg|heic) ;; *) echo "KIND is jpg or heic" >&2; exit 2 ;; esac
  corpus=${TAGMIRA_CORPUS:-$root/../shared/corpus}/$kind
  runs=${BENCH_RUNS:-5}
  [ -x "$tagmira" ] || { echo "no tagmira at $tagmira (build first)" >&2; exit 2; }
  [ -d "$corpus" ] || { echo "no corpus at $corpus" >&2; exit 2; }
  case "$tagmira" in /*) ;; *) tagmira=$(pwd)/$tagmira ;; esac
  work=$(mktemp -d "${TMPDIR:-/tmp}/tagmira-bench-XXXXXX")
  trap 'rm -rf "$work"' EXIT INT TERM
}

make_photo_tree() {
  mkdir -p "$3/src" "$3/tree"
  tree_sources=0
  if [ "${kind:-jpg}" = heic ]; then
    find "$2" -type f \( -iname '*.heic' -o -iname '*.heif' \) | sort > "$3/list"
  else
    find "$2" -type f \( -iname '*.jpg' -o -iname '*.jpeg' \) | sort > "$3/list"
  fi
  while IFS= read -r f; do
    tree_sources=$((tree_sources + 1))
    cp "$f" "$3/src/$tree_sources.${kind:-jpg}"
    chmod u+w "$3/src/$tree_sources.${kind:-jpg}"
  done < "$3/list"
  [ "$tree_sources" -gt 0 ] || { echo "no photos in $2" >&2; exit 2; }
  i=0
  while [ "$i" -lt "$1" ]; do
    ln "$3/src/$((i % tree_sources + 1)).${kind:-jpg}" "$3/tree/p$i.${kind:-jpg}"
    i=$((i + 1))
  done
  tree_bytes=$(du -sbL "$3/src" | cut -f1)
}

# Runs "$@" $runs times, with r the number of the run (0 ..), and sets best to the
# shortest time in seconds.
best_time() {
  best=""
  r=0
  while [ "$r" -lt "$runs" ]; do
    t0=$(now)
    "$@"
    t1=$(now)
    t=$(elapsed "$t0" "$t1")
    if [ -z "$best" ] || [ "$(less "$t" "$best")" = 1 ]; then best=$t; fi
    r=$((r + 1))
  done
}

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f", b - a }'; }
div() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f", a / b }'; }
less() { awk -v a="$1" -v b="$2" 'BEGIN { print (a < b) ? 1 : 0 }'; }
