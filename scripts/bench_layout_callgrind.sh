#!/usr/bin/env bash
# Counts the instructions of one parse + cascade + layout pass per engine and
# page with callgrind (repeatable where wall times on a shared machine are
# not), from the layout benchmark (bench/layout) built in Release:
#   scripts/bench_layout_callgrind.sh [FILTER]
# FILTER is a regular expression over the benchmark names (default: all of
# bench_layout's). Prints one line per benchmark: its name, the instructions
# of the pass, the page's bytes and the instructions per byte; then the
# ratios: litehtml's and QTextDocument's instructions over the engine's, and
# news_big's instructions per byte over news_layout's. Set
# QB_CALLGRIND_KEEP=DIR to keep the callgrind files for callgrind_annotate.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
filter=${1:-.}
data=${QB_BENCH_DATA_DIR:-$(cd "$top/.." && pwd)/shared/bench-data}
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQB_BENCH=ON \
  -DQB_BENCH_DATA_DIR="$data" >/dev/null
cmake --build build/release --target bench_layout >/dev/null
bench=build/release/bin/bench_layout
out=${QB_CALLGRIND_KEEP:-$(mktemp -d)}
mkdir -p "$out"

# The function that holds one pass of each engine (see layout_bench.cpp).
pass_of() {
  case "$1" in
    BM_Layout/*) echo 'QbLayoutOnce*' ;;
    BM_Relayout/*) echo 'QbRelayoutOnce*' ;;
    BM_Litehtml/*) echo 'LitehtmlOnce*' ;;
    BM_QTextDocument/*) echo 'QtTextDocumentOnce*' ;;
  esac
}
page_of() {
  case "$1" in
    */news_layout*) echo news_layout.html ;;
    */news_big*) echo news_big.html ;;
    */wikipedia*) echo wikipedia.html ;;
  esac
}

table="$out/table.txt"
: >"$table"
printf '%-36s %15s %10s %10s\n' benchmark instructions bytes 'instr/byte'
for name in $("$bench" --benchmark_list_tests --benchmark_filter="$filter"); do
  file="$out/$(echo "$name" | tr '/' '_').callgrind"
  valgrind --tool=callgrind --callgrind-out-file="$file" --toggle-collect="$(pass_of "$name")" \
    "$bench" --benchmark_min_time=0 --benchmark_filter="^${name}\$" >/dev/null 2>&1
  ir=$(sed -n 's/^summary: //p' "$file")
  bytes=$(stat -c %s "$data/html/$(page_of "$name")")
  printf '%-36s %15s %10s %10.0f\n' "$name" "$ir" "$bytes" "$(awk -v i="$ir" -v b="$bytes" 'BEGIN { print i / b }')" |
    tee -a "$table"
done
# The comparisons the figures are for: how many times as many instructions
# the peers take, and news_big's instructions per byte against news_layout's.
awk '{ ir[$1] = $2; per[$1] = $4 }
  function ratio(what, a, b) { if ((a in ir) && (b in ir)) printf "%-48s %6.2f\n", what, ir[a] / ir[b] }
  END {
    for (n = split("news_layout wikipedia", pages, " "); n > 0; n--) {
      ratio(pages[n] ": litehtml / engine", "BM_Litehtml/" pages[n], "BM_Layout/" pages[n])
      ratio(pages[n] ": QTextDocument / engine (real fonts)", "BM_QTextDocument/" pages[n],
        "BM_Layout/" pages[n] "_real_fonts")
    }
    if (("BM_Layout/news_big" in per) && ("BM_Layout/news_layout" in per))
      printf "%-48s %6.2f\n", "news_big / news_layout, per byte", per["BM_Layout/news_big"] / per["BM_Layout/news_layout"]
  }' "$table"
[ -n "${QB_CALLGRIND_KEEP:-}" ] || rm -rf "$out"
