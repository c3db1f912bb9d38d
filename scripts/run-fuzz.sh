#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for SECONDS each, one after the
# other, and prints one summary line per target (executions, coverage, what
# it found by kind). Corpora live in the build folder, seeded from the kept inputs of
# fuzz/tests/data/<target>/ and the tests' own fixtures; anything a target
# finds lands in <build>/fuzz-artifacts/<target>/. Exit 1 when a target found
# a crash, a leak, a time-out (over FUZZ_TIMEOUT seconds for one input,
# default 10) or ran out of memory (2 GB).
#
# Ten seconds is the limit the campaigns in docs/reliability.md run with:
# the sanitized build runs a reader several times slower than a release
# build and the workers share a loaded machine, so a tighter limit keeps
# inputs that are slow only there. Every time-out kept is still replayed
# alone and measured.
#
# Each target runs in libFuzzer's fork mode with FUZZ_FORKS worker processes
# (default 1): a crash, time-out or out-of-memory ends one worker, is kept in
# the artifacts and the run goes on, so one run finds every fault it can.
#
# The executions and edges are the run's last totals: in fork mode libFuzzer
# prints no final statistics (-print_final_stats=1 reaches the workers
# only), so they are those of its last "#N: cov: ..." line, the totals after
# the last worker it took in (a worker that brought nothing new may print
# no line, so the count can fall short of the end by its executions); in
# process (FUZZ_FORKS=0) they are the final statistics. Lines of a worker's
# own log that libFuzzer copies into the run's never count. The findings
# are the artifacts the run wrote, counted by kind: a time-out of a seed or
# of the last worker comes after the last totals line, and a totals line
# leaves out its own worker's failure, yet each still counts; a worker that
# failed without writing its input (killed from outside) counts from the
# oom/timeout/crash totals.
#
# The summary lines are also kept in FUZZ_SUMMARY (default
# <build>/fuzz-summary.<pid>.txt, one file a run, so runs side by side do not
# overwrite each other's), and each target's log in <build>/fuzz-<target>.<pid>.log.
#
#   [FUZZ_FORKS=N] [FUZZ_TIMEOUT=S] scripts/run-fuzz.sh BUILD_DIR SECONDS [TARGET...]
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2

build=${1:?build folder}
seconds=${2:?seconds per target}
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  # Every target the fuzz build made (their list is KG_FUZZ_TARGETS in fuzz/CMakeLists.txt).
  for bin in "$build"/fuzz/fuzz_*; do
    case "$bin" in *_tests) continue ;; esac
    [ -x "$bin" ] && [ -f "$bin" ] && targets+=("${bin##*/fuzz_}")
  done
  if [ ${#targets[@]} -eq 0 ]; then
    echo "run-fuzz: no fuzz targets in $build/fuzz" >&2
    exit 1
  fi
fi
forks=${FUZZ_FORKS:-1}
timeout=${FUZZ_TIMEOUT:-10}

# Seeds from the tests' fixtures, beside the kept inputs.
seed_from() {  # target, files...
  local t=$1; shift
  local dir="$build/fuzz-corpus/$t"
  mkdir -p "$dir"
  for f in "$@"; do [ -f "$f" ] && cp -n "$f" "$dir/" 2>/dev/null; done
}
mapfile -t engine_docs < <(find src-pptx-com-addin/engine/tests/data -name '*.json' -size -64k)
seed_from chart_document src-pptx-com-addin/engine/data/defaults/*.json "${engine_docs[@]}"
seed_from office_package formats/opc/tests/data/*
seed_from workbook_json components/engine/tests/data/*.json
seed_from read_pptx sim/ppt/tests/data/*.pptx formats/opc/tests/data/*.pptx
seed_from image_files toolkit/tests/data/golden/*.png
for t in "${targets[@]}"; do seed_from "$t"; done

status=0
summary=${FUZZ_SUMMARY:-$build/fuzz-summary.$$.txt}
: > "$summary"
for t in "${targets[@]}"; do
  bin="$build/fuzz/fuzz_$t"
  if [ ! -x "$bin" ]; then echo "run-fuzz: $bin is missing" >&2; exit 2; fi
  art="$build/fuzz-artifacts/$t/"
  mkdir -p "$art"
  case $t in
    formula_roundtrip|sheet_eval|typed_formula) d=formula ;;  # typed formulas are formulas too
    workbook_edits) d=xlsx_package ;;  # its books are packages mostly
    *) d=$t ;;
  esac
  dict=()
  [ -f "fuzz/dict/$d.dict" ] && dict=(-dict="fuzz/dict/$d.dict")
  # Whole presentations are larger than the other formats' inputs.
  max_len=65536
  [ "$t" = read_pptx ] && max_len=131072
  log="$build/fuzz-$t.$$.log"
  # The artifacts folder keeps what earlier runs found: this run's findings
  # are the files written after its start.
  started="$build/fuzz-$t.$$.started"
  touch "$started"
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$bin" -fork="$forks" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
      -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -malloc_limit_mb=2048 \
      -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$art" "${dict[@]}" \
      "$build/fuzz-corpus/$t" "fuzz/tests/data/$t" >"$log" 2>&1
  rc=$?
  # Fork mode's totals: "#<executions>: cov: <edges> ft: ...", the colon
  # right after the count (a worker's own lines have a tab and a word there).
  totals=$(grep -E '^#[0-9]+: cov: [0-9]+ ' "$log" | tail -1)
  if [ -n "$totals" ]; then
    execs=${totals%%:*}; execs=${execs#\#}
    cov=$(sed -E 's/.* cov: ([0-9]+) .*/\1/' <<<"$totals")
  else
    # In process: the final statistics, and the last line of its own.
    execs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+)$/\1/p' "$log" | tail -1)
    cov=$(grep -E '^#[0-9]+'$'\t''[A-Z]+ +cov: [0-9]+ ' "$log" | tail -1 | sed -E 's/.* cov: ([0-9]+) .*/\1/')
  fi
  found=0 kinds=""
  for kind in crash leak timeout oom slow-unit; do
    n=$(find "$art" -type f -name "$kind-*" -newer "$started" | wc -l)
    [ "$n" -eq 0 ] && continue
    found=$((found + n))
    kinds+="${kinds:+, }$n $kind"
  done
  other=$(find "$art" -type f -newer "$started" | wc -l)
  [ "$other" -gt "$found" ] && kinds+="${kinds:+, }$((other - found)) other" && found=$other
  # A worker that ended without writing its input (killed from outside)
  # is in the totals' counts alone.
  failed=$(sed -nE 's|.* oom/timeout/crash: ([0-9]+)/([0-9]+)/([0-9]+) .*|\1 + \2 + \3|p' <<<"$totals")
  failed=$((${failed:-0}))
  if [ "$failed" -gt "$found" ]; then
    kinds+="${kinds:+, }$((failed - found)) more in libFuzzer's counts"
    found=$failed
  fi
  earlier=$(find "$art" -type f ! -newer "$started" | wc -l)
  rm -f "$started"
  line="$t: ${execs:-0} executions, coverage ${cov:-0} edges, ${found} finding(s)${kinds:+ ($kinds)}, exit $rc"
  [ "$earlier" -ne 0 ] && line+=" ($earlier kept from earlier runs)"
  echo "$line" | tee -a "$summary"
  if [ $rc -ne 0 ] || [ "$found" -ne 0 ]; then status=1; fi
done
echo "run-fuzz: summary in $summary"
exit $status
