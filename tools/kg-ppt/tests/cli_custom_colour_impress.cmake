# kg-ppt script with the colour picker's "Custom Color..." on a default
# stacked bar chart (the chart deck's, alone on its slide): the user's colour dialog
# answers a colour of their own for a bar segment's "Fill ▾"; a second
# time it is cancelled and nothing is written. The dialog starts from the
# segment's current colour; the saved deck holds the mixed colour, and LibreOffice Impress paints the segment in it.
include(${CMAKE_CURRENT_LIST_DIR}/impress_pdf.cmake)

file(REMOVE custom.pptx custom.pdf)
file(GLOB _old custom-*.ppm)
if(_old)
  file(REMOVE ${_old})
endif()
expect_run(ARGS chart-deck charts.pptx --types stackedBar EXIT 0)
# The bar of series 0 in column 0 lies at 348, 382 slide points.
file(WRITE custom_colour.jsonl [=[
{"action": "slide", "index": 1}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 348, "y": 382}
{"action": "wait", "ms": 50}
{"action": "colour_dialog", "colour": "rgb(46, 139, 87)"}
{"action": "toolbar", "control": "fillAndStroke.fillColor", "choose": "Custom Color..."}
{"action": "wait", "ms": 50, "state": true}
{"action": "colour_dialog", "colour": "cancel"}
{"action": "toolbar", "control": "fillAndStroke.fillColor", "choose": "Custom Color..."}
{"action": "wait", "ms": 50, "state": true}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx custom_colour.jsonl --out custom.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "custom colour script failed (${rc}):\n${out}\n${err}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
index_replies("${out}")

expect_json(6 "#2E8B57" colour)
expect_json(7 "ON" written)
expect_json(8 "#2E8B57" state overlay module_toolbar last_press colour)
expect_json(8 "" state overlay module_toolbar picking)
# The cancelled dialog writes nothing; both started from the colour the
# segment had (the default dark red).
expect_json(9 "#8B0000" opened 0)
expect_json(10 "OFF" written)

execute_process(COMMAND ${KG_TOOL} charts custom.pptx OUTPUT_VARIABLE _after RESULT_VARIABLE rc)
string(JSON _fill GET "${_after}" charts 0 document bar series 0 overrides 0 color)
if(NOT _fill STREQUAL "#2E8B57")
  message(FATAL_ERROR "the saved deck holds fill ${_fill}")
endif()

# Impress paints the segment in the mixed colour (its pixels in the
# rendered slide are exactly 2E 8B 57).
impress_to_pdf(custom.pptx 1)
execute_process(COMMAND ${PDFTOPPM} -f 1 -l 1 -r 24 custom.pdf custom RESULT_VARIABLE rc)
file(GLOB _page custom-*.ppm)
if(NOT rc EQUAL 0 OR NOT _page)
  message(FATAL_ERROR "pdftoppm rendered no slide 1: exit ${rc}")
endif()
file(READ ${_page} _pixels HEX)
if(NOT _pixels MATCHES "2e8b572e8b572e8b57")
  message(FATAL_ERROR "Impress paints no segment in #2E8B57 on slide 1")
endif()
