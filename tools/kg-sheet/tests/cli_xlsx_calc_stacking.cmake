# The stacking order of a sheet's drawing objects survives kg-sheet: Calc
# makes a sheet of overlapping objects of every kind, interleaved (back to
# front a rectangle, a chart, a text box, a picture and an ellipse:
# scripts/calc_stacked_objects.py), kg-sheet converts it, and Calc finds
# the objects of our save in the order it finds them in its own.
require_calc_bridge("the Calc check of the drawing objects' stacking order")

file(REMOVE made.xlsx ours.xlsx again.xlsx calc.json ours.json again.json)
calc_script(calc_stacked_objects.py ARGS make made.xlsx OUTPUTS made.xlsx FAILURE "Calc could not make the book")

expect_run(ARGS convert made.xlsx ours.xlsx EXIT 0 STDOUT "\"sheets\": 1")
# Read back and written again: our own file keeps the order too.
expect_run(ARGS convert ours.xlsx again.xlsx EXIT 0 STDOUT "\"sheets\": 1")

calc_script(calc_stacked_objects.py ARGS made.xlsx calc.json - ours.xlsx ours.json again.xlsx again.json
            OUTPUTS calc.json ours.json again.json FAILURE "Calc could not read the books")
file(READ calc.json _calc)
string(JSON _want GET "${_calc}" stacking)
string(REGEX REPLACE "[ \n]" "" _made_order "${_want}")
if(NOT _made_order STREQUAL "[\"back\",\"chart\",\"middle\",\"picture\",\"front\"]")
  message(FATAL_ERROR "Calc did not make the objects in the order asked: ${_made_order}")
endif()
foreach(_book ours again)
  file(READ ${_book}.json _found)
  string(JSON _got GET "${_found}" stacking)
  string(JSON _same EQUAL "${_want}" "${_got}")
  if(NOT _same)
    message(FATAL_ERROR "Calc stacks the objects of ${_book}.xlsx otherwise:\nexpected ${_want}\nfound ${_got}")
  endif()
endforeach()
