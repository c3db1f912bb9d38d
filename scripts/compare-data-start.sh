#!/usr/bin/env bash
# korvagraph-data's whole process on an empty workbook (SDL's dummy video
# driver), for one build or two run in turn: from its launch to its first
# painted frame (the program prints when it presented it, asked by
# KORVAGRAPH_DATA_FIRST_FRAME_TIME), and from its launch to its end after
# its third painted frame (the program saves a screenshot of that frame
# and ends).
#   scripts/compare-data-start.sh BINARY [OTHER_BINARY] [ROUNDS]
# Prints each run's two times in ms (a build that does not print its first
# frame shows "-"), then each binary's medians.
set -eu
. "$(cd "$(dirname "$0")" && pwd)/compare-lib.sh"
a=$1
b=${2:-}
rounds=${3:-9}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
    start=$(date +%s%N)
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" SDL_VIDEODRIVER=dummy \
        KORVAGRAPH_DATA_FIRST_FRAME_TIME=1 KORVAGRAPH_DATA_SCREENSHOT="$work/shot.png" \
        "$1" >"$work/out" 2>/dev/null </dev/null
    end=$(date +%s%N)
    first=$(sed -n 's/^first frame painted at \([0-9]*\) ns$/\1/p' "$work/out" | head -n 1)
    if [ -n "$first" ]; then first=$(( (first - start) / 1000000 )); else first=-; fi
    echo "$first $(( (end - start) / 1000000 ))"
}
mkdir -p "$work/home"
: >"$work/a"
: >"$work/b"
run "$a" >/dev/null  # the first run fills the disk cache
[ -z "$b" ] || run "$b" >/dev/null
i=0
while [ "$i" -lt "$rounds" ]; do
    t=$(run "$a"); echo "$t" >>"$work/a"; echo "a first frame / end: $t"
    if [ -n "$b" ]; then t=$(run "$b"); echo "$t" >>"$work/b"; echo "b first frame / end: $t"; fi
    i=$((i + 1))
done
median() {  # column $2 of file $1
    m=$(awk -v c="$2" '$c != "-" {print $c}' "$1" | kg_median)
    echo "${m:--}"
}
echo "median a: first frame $(median "$work/a" 1) ms, end $(median "$work/a" 2) ms ($a)"
[ -z "$b" ] || echo "median b: first frame $(median "$work/b" 1) ms, end $(median "$work/b" 2) ms ($b)"
