# A deck whose chart is stored as a group holding the chart's tags and one
# plain shape that is no element of its drawing (scripts/gen-large-decks.py
# writes them so): a redraw replaces every old shape, and the chart comes
# back drawn, with its reference and its document, in the saved deck.
get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
file(REMOVE_RECURSE decks)
execute_process(COMMAND /usr/bin/python3 "${_root}/scripts/gen-large-decks.py" decks --scale 0.001
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the stored decks were not made: exit ${rc}\n${err}")
endif()
foreach(_case line-1000 stacked-1000 pie-50k)
  expect_run(ARGS redraw decks/${_case}.pptx pptcom:c1 EXIT 0 STDOUT "\"chart_ref\": \"pptcom:c1\"")
  expect_run(ARGS charts decks/${_case}.pptx EXIT 0 STDOUT "\"key\": \"frame\"")
endforeach()
