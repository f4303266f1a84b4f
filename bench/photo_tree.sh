# Shared by the benchmarks (sourced, not run): a folder of photos made from the corpus,
# and the arithmetic of the timings.
#
#   make_photo_tree COUNT CORPUS WORK
#
# makes writable copies of every corpus JPEG in WORK/src, then COUNT hard links to them
# in WORK/tree (so the tree costs no disk space and the page cache holds it), and sets
# tree_sources to the number of corpus photos and tree_bytes to their size.

make_photo_tree() {
  mkdir -p "$3/src" "$3/tree"
  tree_sources=0
  find "$2" -type f \( -iname '*.jpg' -o -iname '*.jpeg' \) | sort > "$3/list"
  while IFS= read -r f; do
    tree_sources=$((tree_sources + 1))
    cp "$f" "$3/src/$tree_sources.jpg"
    chmod u+w "$3/src/$tree_sources.jpg"
  done < "$3/list"
  [ "$tree_sources" -gt 0 ] || { echo "no photos in $2" >&2; exit 2; }
  i=0
  while [ "$i" -lt "$1" ]; do
    ln "$3/src/$((i % tree_sources + 1)).jpg" "$3/tree/p$i.jpg"
    i=$((i + 1))
  done
  tree_bytes=$(du -sbL "$3/src" | cut -f1)
}

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f", b - a }'; }
div() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f", a / b }'; }
less() { awk -v a="$1" -v b="$2" 'BEGIN { print (a < b) ? 1 : 0 }'; }
