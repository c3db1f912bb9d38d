# The known differences of the random books through Calc (random_books.py)
# each claim one shape of the cells a formula reads: a table of small books
# checks every such reason against cells that make its claim true and cells
# that do not (where the difference would be a fault of ours). No Calc is
# started; the script's imports need Calc's Python bridge.
require_calc_bridge("the random books' reasons")
execute_process(COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/random_books.py" --check-reasons
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a known difference of the random books claims other cells (${rc}):\n${out}\n${err}")
endif()
