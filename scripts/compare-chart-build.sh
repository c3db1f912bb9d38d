#!/usr/bin/env bash
# A stacked bar chart of 1,000 categories x 2 series (labels as the default
# document has them): our build in-process (bench/engine-build), the whole
# `kg-engine build --svg` process with and without the drawing's JSON, and
# Vega-Lite compiling and drawing the same data as SVG in one Node process
# (scripts/vega-lite-bars.js), in one run. Prints a Markdown table.
# Needs an optimised build and node with npm; vega and vega-lite are
# installed into a scratch folder outside the repository:
#   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKG_BENCH=ON -DKG_TESTS=OFF
#   ninja -C build/release bench_engine_build kg-engine
#   bash scripts/compare-chart-build.sh build/release [RUNS]
set -euo pipefail
build=${1:-build/release}
runs=${2:-7}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/compare-lib.sh"
tool="$build/tools/kg-engine/kg-engine"
bench="$build/bench/engine-build/bench_engine_build"
work=$(mktemp -d /tmp/kg-chart-compare.XXXXXX)
trap 'rm -rf "$work"' EXIT
kg_npm_scratch "$work" vega vega-lite || { echo "npm could not install vega and vega-lite" >&2; exit 1; }
kg_stacked_bars_json "$tool" "$work/bars.json"

median() {  # command... ; the median wall time of $runs runs in ms
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    "$@" > /dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
  done | kg_median
}
ours_in=$("$bench" --benchmark_filter='BM_BuildStackedBars/1000' --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, '/_median/ {printf "%.1f", $4}')
svg=$(median "$tool" build "$work/bars.json" --svg "$work/bars.svg")
svg_json=$(median "$tool" build "$work/bars.json" --svg "$work/bars.svg" --json)
vega=$(NODE_PATH="$work/node_modules" node "$here/vega-lite-bars.js" 1000 "$runs")
vega_ms=$(echo "$vega" | python3 -c 'import json, sys; print("%.1f" % json.load(sys.stdin)["median_ms"])')

echo "| 1,000 categories x 2 series, stacked | ms (median of $runs) |"
echo "|---|---|"
echo "| our build in-process (CPU, every thread) | $ours_in |"
echo "| \`kg-engine build --svg\` (whole process) | $svg |"
echo "| \`kg-engine build --svg --json\` (whole process, the drawing's JSON printed too) | $svg_json |"
echo "| Vega-Lite compile and SVG in-process (Node) | $vega_ms |"
echo
echo "in-process ratio (Vega-Lite / ours): $(echo "scale=1; $vega_ms / $ours_in" | bc)"
