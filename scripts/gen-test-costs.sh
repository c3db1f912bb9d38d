#!/usr/bin/env bash
# Writes cmake/test-costs/costs.txt from the timing data of a test run:
# every test that took two seconds or more, longest first, as
# "<seconds> <test name>". Run it after a full `ctest` of a sanitizer build
# (`make test`'s configuration), on cores as loaded as CI's.
#   scripts/gen-test-costs.sh [build folder]   (default build/test)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
data="${1:-$root/build/test}/Testing/Temporary/CTestCostData.txt"
[[ -f $data ]] || { echo "no timing data in $data: run ctest there first" >&2; exit 1; }
out="$root/cmake/test-costs/costs.txt"
{
  echo "# Seconds each test took in a measured run (scripts/gen-test-costs.sh), longest first."
  # CTestCostData.txt: "<name> <runs> <average seconds>" lines, then "---"
  # and the names of the tests that failed.
  awk '$0 == "---" { exit } NF == 3 && $3 >= 2 { printf "%.1f %s\n", $3, $1 }' "$data" | sort -k1,1nr -k2
} >"$out"
echo "wrote $(grep -c '^[0-9]' "$out") costs to $out"
