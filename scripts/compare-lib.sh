# shellcheck shell=bash
# Sourced by the scripts that measure ours beside the peers
# (compare-speed.sh, compare-chart-build.sh, compare-xlsx-open.sh,
# compare-pdf-export.sh, compare-data-open.sh, compare-data-start.sh,
# measure-memory.sh): the pieces they share.

# The median of the numbers on standard input, one a line (the lower of
# the two middle ones for an even count); nothing for none.
kg_median() {
  sort -g | awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]}'
}

# Milliseconds since T0, a value of $EPOCHREALTIME (in the C locale).
kg_ms_since() {
  awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.0f", (b - a) * 1000}'
}

# The peak resident memory of a command in MB (GNU time's maximum resident
# set size); its output is dropped and its failure ignored.
#   kg_peak_mb SCRATCH_FILE COMMAND...
kg_peak_mb() {
  local out=$1
  shift
  /usr/bin/time -f '%M' -o "$out" "$@" > /dev/null 2>&1 < /dev/null || true
  awk '{printf "%.0f", $1 / 1024}' "$out"
}

# The Python that has LibreOffice's bridge (python3-uno belongs to the
# system's Python, which another one first on the PATH may hide); nothing
# when there is none or no soffice.
kg_uno_python() {
  command -v soffice > /dev/null || return 0
  if python3 -c 'import uno' 2> /dev/null; then
    echo python3
  elif /usr/bin/python3 -c 'import uno' 2> /dev/null; then
    echo /usr/bin/python3
  fi
}

# npm packages installed into a scratch folder outside the repository;
# fails when npm is missing or the install fails.
#   kg_npm_scratch DIR PACKAGE...
kg_npm_scratch() {
  local dir=$1
  shift
  command -v npm > /dev/null || return 1
  mkdir -p "$dir"
  (cd "$dir" && npm install --silent --no-audit --no-fund "$@" > /dev/null 2>&1)
}

# LibreOffice's headless conversion of FILE into OUT_DIR with the private
# profile PROFILE (its first use makes it), the output dropped.
#   kg_soffice_convert PROFILE FILTER OUT_DIR FILE
kg_soffice_convert() {
  soffice "-env:UserInstallation=file://$1" --headless --norestore \
    --convert-to "$2" --outdir "$3" "$4" > /dev/null 2>&1
}

# The stacked bar chart the chart comparisons draw: the default document of
# `kg-engine default stackedBar` with 1,000 categories x 2 series, the
# values of bench/engine-build (1 + (c * 7 + s * 3) % 23).
#   kg_stacked_bars_json KG_ENGINE OUT.json
kg_stacked_bars_json() {
  "$1" default stackedBar > "$2.default"
  python3 - "$2.default" "$2" << 'EOF'
import json, sys
d = json.load(open(sys.argv[1]))
rows = [[""] + ["C%d" % c for c in range(1000)]]
rows += [["Series %d" % s] + [1 + (c * 7 + s * 3) % 23 for c in range(1000)] for s in range(2)]
d["seriesData"] = rows
json.dump(d, open(sys.argv[2], "w"))
EOF
  rm -f "$2.default"
}
