#!/usr/bin/env bash
# Times LibreOffice Calc (headless) opening and saving the million-cell
# package of bench/sheet-xlsx, beside our own read and write of it, and
# prints the ratio. Needs an optimised build with benchmarks and soffice:
#   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKG_BENCH=ON -DKG_TESTS=OFF
#   ninja -C build/release bench_sheet_xlsx
#   bash scripts/time-calc-xlsx.sh build/release
# Calc's time has its start-up (a conversion of a one-line file, measured
# alone) subtracted.
set -euo pipefail
build=${1:-build/release}
bench="$build/bench/sheet-xlsx/bench_sheet_xlsx"
work=$(mktemp -d /tmp/kg-calc-time.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$bench" --write "$work/million.xlsx"
profile="$work/profile"
convert() {  # file outdir
  soffice "-env:UserInstallation=file://$profile" --headless --norestore \
    --convert-to "xlsx:Calc MS Excel 2007 XML" --outdir "$2" "$1" > /dev/null 2>&1
}
printf 'a\n' > "$work/tiny.csv"
convert "$work/tiny.csv" "$work/warm"  # creates the profile
start=$(date +%s.%N); convert "$work/tiny.csv" "$work/tiny"; end=$(date +%s.%N)
startup=$(echo "$end - $start" | bc)
start=$(date +%s.%N); convert "$work/million.xlsx" "$work/out"; end=$(date +%s.%N)
calc=$(echo "$end - $start - $startup" | bc)
[ -s "$work/out/million.xlsx" ] || { echo "Calc wrote nothing" >&2; exit 1; }
ours=$("$bench" --benchmark_format=csv 2>/dev/null | awk -F, '/MillionCellPackage/ {s += $3} END {printf "%.3f", s / 1000}')
echo "Calc open+save: ${calc} s (start-up ${startup} s subtracted); ours read+write: ${ours} s"
echo "ratio (Calc / ours): $(echo "scale=1; $calc / $ours" | bc)"
