#!/usr/bin/env bash
# Builds everything and starts the suite on the demo shop (or on the shop directory given).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
if [ ! -x build/bin/estimate ]; then
  echo "Building the estimating suite for the first time (about a minute); it starts when done..."
else
  echo "Bringing the build up to date..."
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs" >/dev/null
# Without a shop directory the launcher starts on the demo shop (built in build/shop/demo).
exec build/bin/estimate "$@"
