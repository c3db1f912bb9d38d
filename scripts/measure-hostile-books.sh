#!/bin/bash
# Opens each book scripts/gen-hostile-books.py wrote as kg-sheet opens a
# document (read, calculated), reads a cell, and exports its first sheet as
# a PDF (the first print layout), each under a time limit and a memory cap,
# and prints one table line per book and step: seconds, peak resident
# memory and how it ended.
#
#   scripts/measure-hostile-books.sh KG_SHEET BOOK_DIR [LIMIT_S] [CAP_MB]
#
# LIMIT_S (default 30) ends a step that runs longer (shown "timeout");
# CAP_MB (default 3072) caps the address space, so a book that would take
# more fails its allocation instead of the machine's memory (a release
# build: the sanitizers' shadow memory does not fit such a cap).
set -u
tool=${1:?KG_SHEET}
dir=${2:?BOOK_DIR}
limit=${3:-30}
cap_mb=${4:-3072}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo '{"command":"cell.get","args":{"cell":"A1"}}' >"$work/script.jsonl"

run() {  # name step command...
    local name=$1 step=$2
    shift 2
    (ulimit -v $((cap_mb * 1024)); timeout "$limit" /usr/bin/time -v -o "$work/time" "$@" \
        >"$work/out" 2>"$work/err")
    local rc=$?
    local secs rss end
    secs=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; printf "%.1f", s }' "$work/time" 2>/dev/null)
    rss=$(awk -F': ' '/Maximum resident/ { printf "%d", $2 / 1024 }' "$work/time" 2>/dev/null)
    case $rc in
    0) end=ok ;;
    124) end=timeout; secs=">$limit" ;;
    *) end="exit $rc" ;;
    esac
    if grep -q "std::bad_alloc\|out of memory" "$work/err" 2>/dev/null; then end="$end (out of memory)"; fi
    printf '| %-28s | %-4s | %8s | %8s | %s |\n' "$name" "$step" "${secs:-?}" "${rss:-?}" "$end"
}

printf '| %-28s | %-4s | %8s | %8s | %s |\n' book step seconds "peak MB" end
printf '|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..30})" ------ ---------- ---------- -----
for book in "$dir"/*; do
    name=$(basename "$book")
    run "$name" open "$tool" exec "$book" --script "$work/script.jsonl"
    run "$name" pdf "$tool" pdf "$book" "$work/out.pdf"
done
