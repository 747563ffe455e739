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
# With QB_BENCH_CALLGRIND=1, the layout comparison's instruction counts too.
if [ "${QB_BENCH_CALLGRIND:-}" = 1 ]; then
  echo "== layout instruction counts (callgrind)"
  scripts/bench_layout_callgrind.sh
fi
