#!/bin/sh
# korvagraph-data's whole process from start to its third painted frame on
# an empty workbook (SDL's dummy video driver; the program saves a
# screenshot of that frame and ends), for one build or two run in turn.
#   scripts/compare-data-start.sh BINARY [OTHER_BINARY] [ROUNDS]
# Prints each run's wall time in ms, then each binary's median.
set -eu
a=$1
b=${2:-}
rounds=${3:-9}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
    start=$(date +%s%N)
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" SDL_VIDEODRIVER=dummy \
        KORVAGRAPH_DATA_SCREENSHOT="$work/shot.png" "$1" >/dev/null 2>&1 </dev/null
    end=$(date +%s%N)
    echo $(( (end - start) / 1000000 ))
}
mkdir -p "$work/home"
: >"$work/a"
: >"$work/b"
run "$a" >/dev/null  # the first run fills the disk cache
i=0
while [ "$i" -lt "$rounds" ]; do
    t=$(run "$a"); echo "$t" >>"$work/a"; echo "a $t"
    if [ -n "$b" ]; then t=$(run "$b"); echo "$t" >>"$work/b"; echo "b $t"; fi
    i=$((i + 1))
done
median() { sort -n "$1" | awk '{v[NR]=$1} END {if (NR) print v[int((NR+1)/2)]}'; }
echo "median a: $(median "$work/a") ms ($a)"
[ -z "$b" ] || echo "median b: $(median "$work/b") ms ($b)"
