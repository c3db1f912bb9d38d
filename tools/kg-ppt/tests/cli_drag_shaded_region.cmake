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
if(NOT drag_out MATCHES "\"last_drag\":{[^}]*\"kind\":\"shaded_region\"")
  message(FATAL_ERROR "no shaded-region drag was reported:\n${drag_out}")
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
