# kg-ppt script in which an outside caller moves and resizes the selected
# chart, then deletes it, while the overlay sleeps (400 ms after the last
# input; an automation call is none), and inserts a second chart between.
# Each changing operation wakes it: a short wait later the overlay's box of
# the chart is where the chart now lies, its map of the slide's charts holds
# the inserted one, and after the delete it shows no chart and maps only
# the inserted one (the stale model keeps what it last read otherwise).
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,600,337.5 EXIT 0)
deck_charts(charts deck.pptx)
string(JSON ref GET "${charts}" charts 0 chart_ref)
string(JSON shape_id GET "${charts}" charts 0 shape_id)

file(WRITE placed.jsonl "\
{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}
{\"action\": \"wait\", \"ms\": 1000}
{\"action\": \"state\"}
{\"action\": \"call\", \"method\": \"PlaceChart\", \"request\": {\"chart_ref\": \"${ref}\", \"x\": 400, \"y\": 150, \"w\": 300, \"h\": 200}}
{\"action\": \"wait\", \"ms\": 50}
{\"action\": \"state\"}
{\"action\": \"wait\", \"ms\": 1000}
{\"action\": \"call\", \"method\": \"InsertChart\", \"request\": {\"options\": {\"left\": 40, \"top\": 40, \"select\": false}}}
{\"action\": \"wait\", \"ms\": 50}
{\"action\": \"state\"}
{\"action\": \"wait\", \"ms\": 1000}
{\"action\": \"call\", \"method\": \"DeleteShapes\", \"request\": {\"index\": 1, \"shape_ids\": [${shape_id}]}}
{\"action\": \"wait\", \"ms\": 50}
{\"action\": \"state\"}
")
execute_process(COMMAND ${KG_TOOL} script deck.pptx placed.jsonl --out placed.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script failed (${rc}):\n${out}\n${err}")
endif()
# The chart's box (left, top, width in points) as the overlay last read it.
function(overlay_box n var)
  output_reply(${n} reply)
  set(box "")
  foreach(f left top width)
    string(JSON v ERROR_VARIABLE none GET "${reply}" state chart bounds_pt ${f})
    list(APPEND box ${v})
  endforeach()
  set(${var} "${box}" PARENT_SCOPE)
endfunction()
overlay_box(3 before)
if(NOT before STREQUAL "100.0;50.0;600.0")
  message(FATAL_ERROR "the overlay does not show the inserted chart at 100, 50, 600 wide: ${before}\n${out}")
endif()
overlay_box(6 placed)
if(NOT placed STREQUAL "400.0;150.0;300.0")
  message(FATAL_ERROR "after PlaceChart the overlay's chart box is ${placed}, not 400, 150, 300 wide")
endif()
output_reply(10 inserted)
string(JSON listed ERROR_VARIABLE none LENGTH "${inserted}" state overlay chart_map charts)
if(NOT listed EQUAL 2)
  message(FATAL_ERROR "after InsertChart the overlay does not know both charts:\n${inserted}")
endif()
output_reply(14 deleted)
string(JSON shown ERROR_VARIABLE none TYPE "${deleted}" state chart)
string(JSON listed ERROR_VARIABLE none LENGTH "${deleted}" state overlay chart_map charts)
if(NOT shown STREQUAL "NULL" OR NOT listed EQUAL 1)
  message(FATAL_ERROR "after DeleteShapes the overlay still shows the chart:\n${deleted}")
endif()
