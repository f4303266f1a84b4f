#!/usr/bin/env bash
# Builds the Debian package in a build folder and checks it as an installed program:
# unpacked into a scratch root, the linked executable runs its jobs from another
# folder and finds its template beside itself; the desktop entry validates; lintian
# finds no errors. With --apt (as root) the package is also installed for real.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
APT=${2:-}
(cd "$BUILD" && cpack -G DEB >/dev/null)
DEB=$(ls "$BUILD"/tagmira_*_*.deb | head -n 1)
echo "package: $DEB"
dpkg-deb -f "$DEB" Depends Recommends
VERSION=$(dpkg-deb -f "$DEB" Version)

ROOT=$(mktemp -d)
WORK=$(mktemp -d)
trap 'rm -rf "$ROOT" "$WORK"' EXIT
dpkg-deb -x "$DEB" "$ROOT"
for f in usr/bin/tagmira usr/lib/tagmira/tagmira usr/lib/tagmira/libtagmira_gui.so \
         usr/lib/tagmira/template.htm usr/lib/tagmira/help.html \
         usr/share/applications/tagmira.desktop usr/share/icons/hicolor/48x48/apps/tagmira.png \
         usr/share/icons/hicolor/scalable/apps/tagmira.svg usr/share/man/man1/tagmira.1.gz; do
  [ -e "$ROOT/$f" ] || { echo "missing in the package: $f"; exit 1; }
done
desktop-file-validate "$ROOT/usr/share/applications/tagmira.desktop"

run_checks() {  # $1: the installed program
  local prog=$1
  cp res/sample.jpg "$WORK/photo.jpg"
  (cd "$WORK" && env -u DISPLAY -u WAYLAND_DISPLAY "$prog" -ot "$WORK/photo.jpg" "$WORK/photo.txt")
  grep -q "photo.jpg" "$WORK/photo.txt" || { echo "the installed -ot wrote no report"; exit 1; }
  # Relative paths from the start folder; a template name only the program's folder
  # holds is the shipped template.
  rm -f "$WORK/photo.txt"
  (cd "$WORK" && env -u DISPLAY -u WAYLAND_DISPLAY "$prog" -ot photo.jpg)
  grep -q "photo.jpg" "$WORK/photo.txt" || { echo "the installed -ot took no relative path"; exit 1; }
  (cd "$WORK" && env -u DISPLAY "$prog" -oht "$WORK/photo.jpg" template.htm "$WORK/photo.htm")
  [ -s "$WORK/photo.htm" ] || { echo "the installed program did not find its template"; exit 1; }
  # Its settings go to the user's configuration folder, never into the program folder.
  (cd "$WORK" && env -u DISPLAY XDG_CONFIG_HOME="$WORK/config" "$prog" -ot "$WORK/photo.jpg" "$WORK/photo.txt")
  [ -d "$WORK/config/tagmira" ] || { echo "the installed program has no settings folder under XDG_CONFIG_HOME"; exit 1; }
  [ ! -e "$(dirname "$(readlink -f "$prog")")/Tagmira.ini" ] || { echo "settings beside the installed program"; exit 1; }
  # The program says the version the package has (both come from the project version).
  [ "$(cd "$WORK" && "$prog" --version)" = "Tagmira $VERSION" ] || { echo "--version is not $VERSION"; exit 1; }
  (cd "$WORK" && "$prog" --help) | grep -q -- "-ot" || { echo "--help"; exit 1; }
  rm -rf "$WORK"/photo.* "$WORK/config"
}
run_checks "$ROOT/usr/bin/tagmira"

LINT=$(lintian "$DEB" 2>&1 | grep -v "running with root privileges" || true)
echo "${LINT:-lintian: clean}"
if echo "$LINT" | grep -q "^E:"; then echo "lintian reports errors"; exit 1; fi
# The libraries are private: no ldconfig calls.
if echo "$LINT" | grep -q "ldconfig"; then echo "lintian: ldconfig in the maintainer scripts"; exit 1; fi
# Without a Japanese font the window shows boxes.
dpkg-deb -f "$DEB" Depends | grep -q "fonts-ipafont-gothic | fonts-noto-cjk | fonts-vlgothic" ||
  { echo "the package does not depend on a Japanese font"; exit 1; }

if [ "$APT" = "--apt" ] && [ "$(id -u)" = 0 ]; then
  apt-get install -y -qq "./$DEB" >/dev/null
  run_checks /usr/bin/tagmira
  apt-get remove -y -qq tagmira >/dev/null
fi
echo "package checked"
