#!/bin/sh
# Runs the edit check scripts (gen-sheet-edit-check-scripts.py) with two
# kg-sheet binaries on an empty one-sheet book named "Data" and compares
# their replies and saved books byte for byte.
# Usage: check-sheet-edit-results.sh OLD_KG_SHEET NEW_KG_SHEET WORK_DIR
set -eu
old=$1 new=$2 dir=$3
here=$(cd "$(dirname "$0")" && pwd)
# The binaries run from inside the work folder: take their full paths first,
# and stop on one that is missing rather than report its silence as a change.
for side in old new; do
    eval bin=\$$side
    case $bin in */*) ;; *) bin=$(command -v "$bin" || true) ;; esac
    if [ -z "$bin" ] || [ ! -x "$bin" ]; then
        echo "check-sheet-edit-results: no kg-sheet at '$(eval echo \$$side)'" >&2
        exit 2
    fi
    bin=$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")
    eval $side=\$bin
done
mkdir -p "$dir"
python3 "$here/gen-sheet-edit-check-scripts.py" "$dir"
cd "$dir"
printf 'x\n' > Data.csv
"$old" convert Data.csv base.json > /dev/null
"$old" exec base.json edit.clearAll '{"range":"A:XFD"}' > /dev/null
status=0
for script in structural sort; do
    for side in old new; do
        eval bin=\$$side
        cp base.json "$script.$side.json"
        "$bin" exec "$script.$side.json" --script "$script.jsonl" > "$script.$side.out" 2> "$script.$side.err" || true
    done
    if cmp -s "$script.old.out" "$script.new.out" && cmp -s "$script.old.json" "$script.new.json"; then
        echo "$script: same ($(wc -l < "$script.jsonl") lines, $(grep -c '^{"error"' "$script.old.out" || true) errors in both)"
    else
        echo "$script: DIFFERENT"
        status=1
    fi
done
exit $status
