#!/usr/bin/env bash
# The main job: installs what is missing, builds in Release and runs the tool.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
scripts/setup.sh build
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target quillboard
build/release/bin/quillboard --help
