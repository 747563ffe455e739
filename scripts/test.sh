#!/usr/bin/env bash
# Every test: installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer (leak checking on) and runs ctest; then builds
# the threaded tests alone with ThreadSanitizer and runs them too.
# Extra arguments go to both ctest runs, for example: scripts/test.sh -R FastString
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
scripts/setup.sh build test
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DQB_SANITIZE=ON -DQB_TESTS=ON >/dev/null
cmake --build build/test
jobs=$(nproc)
ctest --test-dir build/test --output-on-failure -j "$jobs" "$@"
# ThreadSanitizer excludes AddressSanitizer: a second, small build of only
# the test programs marked THREADED and the libraries they link.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DQB_TSAN=ON -DQB_TESTS=ON >/dev/null
cmake --build build/tsan --target threaded_tests
ctest --test-dir build/tsan --output-on-failure -j "$jobs" "$@"
