#!/usr/bin/env bash
# The main job: installs what is missing, builds in Release and runs the
# demo's Generate pipeline without a window: the sample template expanded
# with the sample news feed, written as an HTML page.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
scripts/setup.sh build
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target quillboard
page="$top/build/demo/news.html"
mkdir -p "$(dirname "$page")"
build/release/bin/quillboard generate -o "$page"
echo "The demo page is in $page"
