# kg-sheet recalc: the workload is built, calculated and checked; the A1 edit
# recalculates B1 and every C, D and E cell (3 x 200 + 1), and the profile
# lines of both recalculations go to standard error.
expect_run(ARGS recalc --rows 200 EXIT 0
           STDOUT "\"edit_formulas\": 601,.*\"formulas\": 800,.*\"rows\": 200"
           STDERR "  eval 800 formulas [0-9.]+ ms, [0-9]+ steps\n  write-back [0-9.]+ ms\n.*recalc: 1 seeds, closure 601 cells [0-9.]+ ms, run [0-9.]+ ms")
expect_run(ARGS recalc --rows 0 EXIT 2 STDERR "--rows takes a row count")
expect_run(ARGS recalc EXIT 2 STDERR "recalc takes --rows R")
