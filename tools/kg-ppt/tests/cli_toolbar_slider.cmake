# kg-ppt scripts of a live slider on the module toolbar: the shaded
# region's opacity is dragged (every step written at once, the steps of the
# drag one undo entry), then stepped once more with Page Up from the
# keyboard (a second entry, since the release ended the drag's). One undo
# gives back the drag's value, two the region as it was. The default
# stacked bar carries a region from 10 to 20 on its value axis.
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,600,337.5 EXIT 0)
execute_process(COMMAND ${KG_TOOL} charts deck.pptx OUTPUT_VARIABLE charts)
string(JSON ref GET "${charts}" charts 0 chart_ref)
expect_run(ARGS set deck.pptx ${ref} [=[annotations.shadedRegions.r1={"y":{"from":10,"to":20}}]=] EXIT 0)

set(_drag [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 354, "y": 275}
{"action": "wait", "ms": 600}
{"action": "toolbar", "control": "shadedRegion.opacity", "drag": 60}
{"action": "wait", "ms": 50}
{"action": "snapshot", "file": "slider.png"}
]=])
# F6 rings the toolbar's first control (the region's colour); Tab walks to
# the opacity slider, which takes Page Up.
set(_page [=[
{"action": "key", "key": "F6"}
{"action": "key", "key": "Tab"}
{"action": "key", "key": "PageUp"}
{"action": "key", "key": "Escape"}
{"action": "wait", "ms": 50}
]=])
set(_undo "{\"action\": \"undo\"}\n")
file(WRITE drag.jsonl "${_drag}{\"action\": \"state\"}\n{\"action\": \"save\"}\n")
file(WRITE page.jsonl "${_drag}${_page}{\"action\": \"save\"}\n")
file(WRITE undo_once.jsonl "${_drag}${_page}${_undo}{\"action\": \"save\"}\n")
file(WRITE undo_twice.jsonl "${_drag}${_page}${_undo}${_undo}{\"action\": \"save\"}\n")
foreach(_run drag page undo_once undo_twice)
  execute_process(COMMAND ${KG_TOOL} script deck.pptx ${_run}.jsonl --out ${_run}.pptx
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
    message(FATAL_ERROR "the ${_run} script failed (${rc}):\n${out}\n${err}")
  endif()
  set(_out_${_run} "${out}")
  execute_process(COMMAND ${KG_TOOL} charts ${_run}.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
  string(JSON _opacity_${_run} ERROR_VARIABLE _none GET "${_charts}" charts 0 document annotations shadedRegions r1 fill opacity)
  if(NOT _opacity_${_run} MATCHES "^[0-9.]+$")
    set(_opacity_${_run} "none")
  endif()
endforeach()

if(NOT _out_drag MATCHES "\"action\":\"toolbar\"[^\n]*\"written\":true")
  message(FATAL_ERROR "the drag wrote nothing:\n${_out_drag}")
endif()
if(NOT _out_drag MATCHES "\"last_press\":{[^}]*\"joined\":true[^}]*\"slider\":true")
  message(FATAL_ERROR "the drag's last step did not join the drag's undo entry:\n${_out_drag}")
endif()
# The drag moved the opacity from its 15 % default; Page Up took it one
# step (5 %) further; one undo gives back the drag's value, two none.
if(_opacity_drag STREQUAL "none" OR _opacity_drag EQUAL 0.15)
  message(FATAL_ERROR "the dragged opacity is ${_opacity_drag}")
endif()
if(_opacity_page STREQUAL "none" OR NOT _opacity_page GREATER _opacity_drag)
  message(FATAL_ERROR "Page Up left the opacity at ${_opacity_page} (dragged: ${_opacity_drag})")
endif()
if(NOT _opacity_undo_once STREQUAL _opacity_drag OR NOT _opacity_undo_twice STREQUAL "none")
  message(FATAL_ERROR "undo gave ${_opacity_undo_once}, then ${_opacity_undo_twice}; not ${_opacity_drag}, then none")
endif()
