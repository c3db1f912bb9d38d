# The built-in cell styles as Calc finds them in a package kg-sheet wrote:
# each cell of a new book holds the name of the style applied to it, and
# scripts/calc_cell_styles.py reports the style Calc gives each cell. Calc
# names a style by the built-in number the file gives it ("Excel Built-in
# Heading 1" for 16), so its answer, reviewed once and kept as
# data/builtin_cell_styles.calc.json, checks the number kg-sheet writes for
# every name.
require_calc_bridge("the Calc check of built-in cell styles")
file(REMOVE styles.xlsx styles.jsonl ours.json)

set(_names "Comma" "Currency" "Percent" "Comma [0]" "Currency [0]" "Note" "Warning Text" "Title" "Heading 1"
    "Heading 2" "Heading 3" "Heading 4" "Input" "Output" "Calculation" "Check Cell" "Linked Cell" "Total" "Good"
    "Bad" "Neutral")
foreach(_n RANGE 1 6)
  list(APPEND _names "Accent${_n}" "20% - Accent${_n}" "40% - Accent${_n}" "60% - Accent${_n}")
endforeach()
list(APPEND _names "Explanatory Text")
set(_script "")
set(_row 0)
foreach(_name IN LISTS _names)
  math(EXPR _row "${_row} + 1")
  string(APPEND _script "{\"command\": \"cell.set\", \"args\": {\"cell\": \"A${_row}\", \"value\": \"${_name}\"}}\n"
                        "{\"command\": \"home.cellStyle\", \"args\": {\"range\": \"A${_row}\", \"name\": \"${_name}\"}}\n")
endforeach()
file(WRITE styles.jsonl "${_script}")
expect_run(ARGS new styles.xlsx EXIT 0)
expect_run(ARGS exec styles.xlsx --script styles.jsonl EXIT 0 STDOUT "{\"saved\":true}")

calc_script(calc_cell_styles.py ARGS styles.xlsx ours.json OUTPUTS ours.json
            FAILURE "Calc could not read the book kg-sheet wrote")
calc_report_same("${CMAKE_CURRENT_LIST_DIR}/data/builtin_cell_styles.calc.json" ours.json
                 "Calc finds other styles in the book kg-sheet wrote")
