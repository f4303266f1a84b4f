#!/usr/bin/env bash
# Installs the build dependencies (Debian 12), builds Tagmira into build/, and writes the
# text report of the bundled sample photo.
#
# Run as root it calls apt-get itself; otherwise through sudo. With TAGMIRA_SKIP_APT=1
# it installs nothing (the packages of tools/deps.txt are already there, or you install
# them yourself) and only builds.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${TAGMIRA_SKIP_APT:-0}" != 1 ]; then
  if ! command -v apt-get >/dev/null 2>&1; then
    echo "bootstrap: no apt-get here; install the packages of tools/deps.txt, then run with TAGMIRA_SKIP_APT=1" >&2
    exit 1
  fi
  SUDO=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || {
      echo "bootstrap: not root and no sudo; run as root, or set TAGMIRA_SKIP_APT=1 with the packages installed" >&2
      exit 1
    }
    SUDO=(sudo)
  fi
  echo "== installing the build dependencies (tools/deps.txt)"
  "${SUDO[@]}" apt-get update
  grep -v '^#' tools/deps.txt | xargs "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends
fi
echo "== building into build/"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build
# A name that is not in the current folder is taken from the program's folder, where the
# sample photo is copied.
build/bin/tagmira -ot sample.jpg
echo "report written: build/bin/sample.txt (CP932):"
iconv -f CP932 -t UTF-8 build/bin/sample.txt
