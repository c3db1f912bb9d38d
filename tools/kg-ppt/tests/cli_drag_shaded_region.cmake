# kg-ppt scripts of shaded-region drags on a default stacked bar
# with a level line at 20 and a shaded region from 10 to 20 (the value axis
# runs 0 to 40 from y 368 pt up to 71 pt: 7.425 pt a unit).
include(${CMAKE_CURRENT_LIST_DIR}/drag_script.cmake)
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,600,337.5 EXIT 0)
execute_process(COMMAND ${KG_TOOL} charts deck.pptx OUTPUT_VARIABLE charts)
string(JSON ref GET "${charts}" charts 0 chart_ref)
expect_run(ARGS set deck.pptx ${ref} [=[annotations.levelLines.goal={"value":20}]=]
           [=[annotations.shadedRegions.r1={"y":{"from":10,"to":20}}]=] EXIT 0)


# The shaded region selected, its lower edge dragged from 10 down to 4 (the
# edge snaps to a fifth of the nice step), then its body up by two units.
file(WRITE region.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 354, "y": 275}
{"action": "wait", "ms": 600}
{"action": "mouse_down", "x": 354, "y": 293.75}
{"action": "pointer", "x": 354, "y": 310}
{"action": "pointer", "x": 354, "y": 338.3}
{"action": "snapshot", "file": "region-mid.png"}
{"action": "mouse_up", "x": 354, "y": 338.3}
{"action": "wait", "ms": 600}
{"action": "click", "x": 354, "y": 275}
{"action": "wait", "ms": 600}
{"action": "mouse_down", "x": 354, "y": 250}
{"action": "pointer", "x": 354, "y": 245}
{"action": "pointer", "x": 354, "y": 235.15}
{"action": "mouse_up", "x": 354, "y": 235.15}
{"action": "wait", "ms": 50}
{"action": "state"}
]=])
run_drag(deck.pptx region.jsonl region.pptx)
execute_process(COMMAND ${KG_TOOL} charts region.pptx OUTPUT_VARIABLE charts)
string(JSON region GET "${charts}" charts 0 document annotations shadedRegions r1 y)
string(JSON from GET "${region}" from)
string(JSON to GET "${region}" to)
if(NOT from EQUAL 6 OR NOT to EQUAL 22 OR NOT EXISTS region-mid.png)
  message(FATAL_ERROR "the dragged region spans ${from} to ${to}, not 6 to 22")
endif()
# The state's reply, the last before the quit: the drag's report (its
# path of pointer samples among it).
string(REGEX MATCHALL "[^\n]+" _replies "${drag_out}")
list(GET _replies -2 _state_reply)
string(JSON _kind ERROR_VARIABLE _no_kind GET "${_state_reply}" state overlay last_drag kind)
string(JSON _part ERROR_VARIABLE _no_part GET "${_state_reply}" state overlay last_drag side)
if(NOT _kind STREQUAL "shaded_region" OR NOT _part STREQUAL "body")
  message(FATAL_ERROR "no shaded-region drag of the body was reported:\n${drag_out}")
endif()

# The lower edge dragged onto the upper one: the region is deleted.
file(WRITE collapse.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 354, "y": 275}
{"action": "wait", "ms": 600}
{"action": "mouse_down", "x": 354, "y": 293.75}
{"action": "pointer", "x": 354, "y": 260}
{"action": "pointer", "x": 354, "y": 222}
{"action": "mouse_up", "x": 354, "y": 222}
{"action": "wait", "ms": 50}
]=])
run_drag(deck.pptx collapse.jsonl collapsed.pptx)
execute_process(COMMAND ${KG_TOOL} charts collapsed.pptx OUTPUT_VARIABLE charts)
string(JSON regions GET "${charts}" charts 0 document annotations shadedRegions)
if(NOT regions STREQUAL "{}")
  message(FATAL_ERROR "the collapsed region is still stored: ${regions}")
endif()

# The body dragged up by two units with Ctrl held: a copy 12 to 22 named
# after the region, the region itself left where it was; mid-drag the
# running drag names the copy and reads "Copy: 12 – 22".
file(WRITE copy.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 354, "y": 275}
{"action": "wait", "ms": 600}
{"action": "mouse_down", "x": 354, "y": 250, "modifiers": ["ctrl"]}
{"action": "pointer", "x": 354, "y": 245, "modifiers": ["ctrl"]}
{"action": "pointer", "x": 354, "y": 235.15, "modifiers": ["ctrl"]}
{"action": "wait", "ms": 50, "state": true}
{"action": "mouse_up", "x": 354, "y": 235.15, "modifiers": ["ctrl"]}
{"action": "wait", "ms": 50}
]=])
run_drag(deck.pptx copy.jsonl copied.pptx)
string(REGEX MATCHALL "[^\n]+" _replies "${drag_out}")
list(GET _replies 8 _mid)
string(JSON _copy_of GET "${_mid}" state overlay drag copy_of)
string(JSON _readout GET "${_mid}" state overlay drag readout)
if(NOT _copy_of STREQUAL "r1" OR NOT _readout STREQUAL "Copy: 12 – 22")
  message(FATAL_ERROR "the running copy drag reads ${_copy_of}, \"${_readout}\":\n${_mid}")
endif()
execute_process(COMMAND ${KG_TOOL} charts copied.pptx OUTPUT_VARIABLE charts)
string(JSON regions GET "${charts}" charts 0 document annotations shadedRegions)
string(JSON count LENGTH "${regions}")
string(JSON first_from GET "${regions}" r1 y from)
string(JSON first_to GET "${regions}" r1 y to)
string(JSON copy_id MEMBER "${regions}" 1)
string(JSON copy GET "${regions}" ${copy_id} y)
string(JSON copy_from GET "${copy}" from)
string(JSON copy_to GET "${copy}" to)
if(NOT count EQUAL 2 OR NOT first_from EQUAL 10 OR NOT first_to EQUAL 20 OR NOT copy_id MATCHES "^r1-copy-[0-9a-z]+$"
   OR NOT copy_from EQUAL 12 OR NOT copy_to EQUAL 22)
  message(FATAL_ERROR "the copy drag left ${regions}")
endif()

# The selected region's grips (on its edges at 10 and 20, mid-plot) are
# light; the one under the pointer is filled blue.
file(WRITE grips.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 354, "y": 275}
{"action": "wait", "ms": 600}
{"action": "pointer", "x": 200, "y": 150}
{"action": "wait", "ms": 50}
{"action": "snapshot", "colours_at": [[440, 293.75], [440, 219.5]]}
{"action": "pointer", "x": 354, "y": 293.75}
{"action": "wait", "ms": 50}
{"action": "snapshot", "colours_at": [[440, 293.75], [440, 219.5]]}
]=])
run_drag(deck.pptx grips.jsonl grips.pptx)
string(REGEX MATCHALL "[^\n]+" _replies "${drag_out}")
set(_seen "")
foreach(_reply IN LISTS _replies)
  string(JSON _colours ERROR_VARIABLE _none GET "${_reply}" colours)
  if(NOT _none)
    string(JSON _lower GET "${_colours}" 0)
    string(JSON _upper GET "${_colours}" 1)
    list(APPEND _seen "${_lower}/${_upper}")
  endif()
endforeach()
list(LENGTH _seen _snapshots)
if(NOT _snapshots EQUAL 2)
  message(FATAL_ERROR "expected two colour snapshots:\n${drag_out}")
endif()
list(GET _seen 0 _idle)
list(GET _seen 1 _hover)
if(_idle MATCHES "#007BFF" OR NOT _hover MATCHES "^#007BFF/" OR _hover MATCHES "/#007BFF$")
  message(FATAL_ERROR "grips read ${_idle} at rest and ${_hover} with the lower edge hovered")
endif()
