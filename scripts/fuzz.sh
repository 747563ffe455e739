#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan and UBSan) and runs one.
# Usage: scripts/fuzz.sh TARGET [SECONDS]   (default 60 seconds)
#        scripts/fuzz.sh --list
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
scripts/setup.sh build fuzz
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DQB_FUZZ=ON >/dev/null
cmake --build build/fuzz --target fuzzers
if [ "${1:-}" = "--list" ] || [ $# -eq 0 ]; then
  cat build/fuzz/fuzzers.txt
  exit 0
fi
target=$1
seconds=${2:-60}
corpus="build/fuzz/corpus/$target"
mkdir -p "$corpus"
seeds=()
[ -d "fuzz/corpus/$target" ] && seeds=("fuzz/corpus/$target")
dict=()
[ -f "fuzz/$target.dict" ] && dict=("-dict=fuzz/$target.dict")
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"build/fuzz/bin/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
  -artifact_prefix="build/fuzz/" "${dict[@]}" "$corpus" "${seeds[@]}"
