# Date filters survive a read and a write: a book with dates chosen in a
# filter list and a dynamic filter (scripts/date_filter_book.py writes it)
# is converted by kg-sheet, which writes both filters back; LibreOffice Calc
# then finds the same filter and hidden rows in our book as in the first.
require_calc_bridge("the Calc check of date filters")

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(_book "${_root}/scripts/date_filter_book.py")
file(REMOVE dates.xlsx ours.xlsx dates.json ours.json)

execute_process(COMMAND /usr/bin/python3 "${_book}" write dates.xlsx RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the book with date filters was not written: ${err}")
endif()
expect_run(ARGS convert dates.xlsx ours.xlsx EXIT 0 STDOUT "\"sheets\": 1")
execute_process(COMMAND /usr/bin/python3 "${_book}" filters ours.xlsx OUTPUT_VARIABLE _filters RESULT_VARIABLE rc)
foreach(_piece
    "<filters blank=\"1\"><dateGroupItem year=\"2024\" month=\"3\" dateTimeGrouping=\"month\"/><dateGroupItem year=\"2023\" month=\"12\" day=\"31\" dateTimeGrouping=\"day\"/></filters>"
    "<dynamicFilter type=\"M3\"/>")
  string(FIND "${_filters}" "${_piece}" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "kg-sheet did not write back ${_piece}; its filter columns:\n${_filters}")
  endif()
endforeach()

calc_script(calc_sheet_features.py ARGS dates.xlsx dates.json - ours.xlsx ours.json OUTPUTS dates.json ours.json
            FAILURE "Calc could not read the books")
execute_process(COMMAND /usr/bin/python3 "${_book}" same dates.json ours.json RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${out}")
endif()
