# kg-ppt script of the slide actions on several selected charts: with two
# charts selected, Ctrl+D copies both 12 pt right and down and the overlay
# holds the two copies; Delete then deletes the copies' groups and leaves
# the overlay with no chart selected, the deck with the two charts it began
# with.
include(${CMAKE_CURRENT_LIST_DIR}/drag_script.cmake)
expect_run(ARGS new two.pptx EXIT 0)
expect_run(ARGS insert two.pptx --slide 1 --type stackedBar --at 40,40,300,200 EXIT 0)
expect_run(ARGS insert two.pptx --slide 1 --type line --at 400,250,300,200 EXIT 0)
deck_charts(charts two.pptx)
string(JSON shape_a GET "${charts}" charts 0 shape_id)
string(JSON shape_b GET "${charts}" charts 1 shape_id)
file(WRITE actions.jsonl "{\"action\": \"call\", \"method\": \"Select\", \"request\": {\"index\": 1, \"shape_ids\": [${shape_a}, ${shape_b}]}}
{\"action\": \"wait\", \"ms\": 50, \"state\": true}
{\"action\": \"key\", \"key\": \"D\", \"ctrl\": true}
{\"action\": \"wait\", \"ms\": 50, \"state\": true}
{\"action\": \"key\", \"key\": \"Delete\"}
{\"action\": \"wait\", \"ms\": 50, \"state\": true}
")
run_drag(two.pptx actions.jsonl acted.pptx)
string(REGEX MATCHALL "[^\n]+" replies "${drag_out}")
list(GET replies 4 copied)
string(JSON key GET "${copied}" state overlay last_key key)
string(JSON error TYPE "${copied}" state overlay last_key error)
string(JSON copies GET "${copied}" state overlay last_key result copies)
string(JSON count LENGTH "${copies}")
string(JSON by GET "${copied}" state overlay last_key result by_pt)
string(JSON selected GET "${copied}" state overlay selected_charts)
string(JSON held LENGTH "${selected}")
if(NOT key STREQUAL "ctrl_d" OR NOT error STREQUAL "NULL" OR NOT count EQUAL 2 OR NOT held EQUAL 2
   OR NOT by MATCHES "^\\[ *12(\\.0)?, *12(\\.0)? *\\]$")
  message(FATAL_ERROR "Ctrl+D of two charts is not two selected copies:\n${copied}")
endif()
foreach(i 0 1)
  string(JSON copy GET "${copies}" ${i} shape_id)
  string(JSON shown GET "${selected}" ${i} shape_id)
  if(NOT copy EQUAL shown OR copy EQUAL shape_a OR copy EQUAL shape_b)
    message(FATAL_ERROR "copy ${i} (${copy}) is not the overlay's selected chart ${i} (${shown}):\n${copied}")
  endif()
endforeach()
list(GET replies 6 deleted)
string(JSON left LENGTH "${deleted}" state overlay selected_charts)
if(NOT left EQUAL 0)
  message(FATAL_ERROR "Delete left charts selected:\n${deleted}")
endif()
deck_charts(after acted.pptx)
string(JSON kept LENGTH "${after}" charts)
string(JSON kept_a GET "${after}" charts 0 shape_id)
string(JSON kept_b GET "${after}" charts 1 shape_id)
if(NOT kept EQUAL 2 OR NOT kept_a EQUAL shape_a OR NOT kept_b EQUAL shape_b)
  message(FATAL_ERROR "after Delete the deck holds ${after}")
endif()
