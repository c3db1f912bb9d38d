#!/usr/bin/env bash
# Writes spreadsheet-package fuzz seeds whose drawing holds extended charts
# (a waterfall and a treemap, as chartex parts), with a data bar and a
# protected sheet with an edit range, made by our own writer through
# kg-sheet: fuzz/tests/data/xlsx_package/seed-chartex-protected.{xlsx,parts}.
#
#   scripts/gen-xlsx-chartex-seed.sh [BUILD_DIR]   (default build/test)
set -euo pipefail
cd "$(dirname "$0")/.."
sheet=${1:-build/test}/tools/kg-sheet/kg-sheet
out=fuzz/tests/data/xlsx_package/seed-chartex-protected
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat > "$tmp/steps.jsonl" <<'STEPS'
{"command":"range.setValues","args":{"range":"A1","values":[["Step","Amount","Size"],["Start",100,5],["Cost",-30,3],["Gain",45,8],["End",115,2]]}}
{"command":"insert.chart","args":{"range":"A1:B5","type":"waterfall","title":"Flow","at":"E2","width":400,"height":240}}
{"command":"insert.chart","args":{"range":"A1:C5","type":"treemap","title":"Parts","at":"E20","width":400,"height":240}}
{"command":"home.conditionalFormat","args":{"range":"B2:B5","rule":{"type":"dataBar"}}}
{"command":"review.allowEditRanges","args":{"action":"add","title":"Inputs","range":"B2:B5"}}
{"command":"review.protectSheet","args":{}}
STEPS
"$sheet" new "$tmp/book.json" >/dev/null
"$sheet" exec "$tmp/book.json" --script "$tmp/steps.jsonl" >/dev/null
"$sheet" convert "$tmp/book.json" "$out.xlsx" >/dev/null
python3 scripts/gen-package-parts-seeds.py "$out.xlsx" "$out.parts"
