#!/usr/bin/env bash
# Every test: installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer (leak checking on) and runs ctest.
# Extra arguments go to ctest, for example: scripts/test.sh -R FastString
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
scripts/setup.sh build test
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DQB_SANITIZE=ON -DQB_TESTS=ON >/dev/null
cmake --build build/test
jobs=$(nproc)
ctest --test-dir build/test --output-on-failure -j "$jobs" "$@"
