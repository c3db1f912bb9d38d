# Random workbooks through LibreOffice Calc, both ways (random_books.py says
# what a session holds and what is compared): for each seed a session of
# random cells, formulas, formats, merges, hidden lines, widths, names,
# validations and conditional formats typed through `exec --script` and
# saved as xlsx; Calc calculates that book and must find our values,
# formulas, sheets and looks, and the xlsx and ods Calc saves of it must
# read back with nothing lost; then Calc makes a random book, saved as
# xlsx, ods and csv, and we must read Calc's values from each. Calc's known
# differences are listed, not failed. The suite runs four fixed seeds in
# one start of Calc (1232 rounds the largest negative double down to a
# place, which must keep it); KG_RANDOM_BOOKS_SEEDS=N runs seeds 1..N (the
# longer run, also by hand: random_books.py --tool kg-sheet --work DIR).
require_calc_bridge("the random books through Calc")
set(_seeds 1 2 3 1232)
string(REPLACE ";" " " _seed_text "${_seeds}")
file(REMOVE_RECURSE books)
# The bridge makes its office's profile in TMPDIR: a folder of this run,
# which its watcher takes away should a time-out kill the run.
_kg_office_folder(_temp kg-calc-run)
execute_process(COMMAND /usr/bin/env "TMPDIR=${_temp}" "KG_CALC_RUN_FOLDER=${_temp}"
                        /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/random_books.py" --tool ${KG_TOOL}
                        --work "${CMAKE_CURRENT_BINARY_DIR}/books" --seeds "${_seed_text}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 500)
file(REMOVE_RECURSE "${_temp}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "random books through Calc failed (${rc}):\n${out}\n${err}")
endif()
message(STATUS "${out}")
