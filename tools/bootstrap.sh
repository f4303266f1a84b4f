#!/usr/bin/env bash
# Installs the build dependencies (Debian 12), builds Tagmira into build/, and writes the
# text report of the bundled sample photo.
set -euo pipefail
cd "$(dirname "$0")/.."
if command -v apt-get >/dev/null 2>&1 && [ "${TAGMIRA_SKIP_APT:-0}" != 1 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  grep -v '^#' tools/deps.txt | xargs $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends >/dev/null
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build
# The program takes relative paths from its own folder, where the sample photo is copied.
build/bin/tagmira -ot sample.jpg
echo "report written: build/bin/sample.txt (CP932):"
iconv -f CP932 -t UTF-8 build/bin/sample.txt
