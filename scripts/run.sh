#!/usr/bin/env bash
# The main job: installs what is missing, builds in Release and opens the
# demo window, "Quillboard demo". Without a display (neither DISPLAY nor
# WAYLAND_DISPLAY set) the same window runs on Qt's offscreen platform:
# Generate is pressed once and the window and the generated page are
# written as pictures. The generated page is written as HTML in both cases.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
scripts/setup.sh build
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target quillboard quillboard-demo
demo="$top/build/demo"
mkdir -p "$demo"
build/release/bin/quillboard generate -o "$demo/news.html"
echo "The demo page is in $demo/news.html"
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec build/release/bin/quillboard-demo
fi
echo "No display: running the demo window offscreen"
build/release/bin/quillboard-demo --offscreen "$demo"
