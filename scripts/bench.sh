#!/usr/bin/env bash
# Builds the benchmarks in Release, with the peer libraries they compare
# against, and runs them. Arguments go to every benchmark program, for
# example: scripts/bench.sh --benchmark_filter=Append
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
scripts/setup.sh build bench
data=${QB_BENCH_DATA_DIR:-$(cd "$top/.." && pwd)/shared/bench-data}
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQB_BENCH=ON \
  -DQB_BENCH_DATA_DIR="$data" >/dev/null
cmake --build build/release --target benchmarks
for b in $(cat build/release/benchmarks.txt); do
  echo "== $b"
  "build/release/bin/$b" "$@"
done
