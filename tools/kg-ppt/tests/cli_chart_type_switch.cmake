# kg-ppt script with the chart-type list of the chart toolbar: the chart
# deck's stacked bar chart (slide 12) becomes a Bar Mekko chart. Its first
# data row turns into the width row, so every segment moves up one series:
# the chart drawn again in place keeps the shapes it has and copies new
# ones from them. The segments on the slide must show the colours the same
# document gets when drawn afresh on a slide of its own (a copy once kept
# the colour its template had just been given).
expect_run(ARGS chart-deck charts.pptx EXIT 0)
file(WRITE switch.jsonl [=[
{"action": "slide", "index": 12}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "toolbar", "control": "generalChart.chartType", "choose": "Bar Mekko"}
{"action": "wait", "ms": 50}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx switch.jsonl --out switched.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false" OR NOT out MATCHES "\"chosen\":\"Bar Mekko\"")
  message(FATAL_ERROR "chart type script failed (${rc}):\n${out}\n${err}")
endif()

execute_process(COMMAND ${KG_TOOL} charts switched.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _type GET "${_charts}" charts 11 document chartType)
string(JSON _doc GET "${_charts}" charts 11 document)
if(NOT rc EQUAL 0 OR NOT _type STREQUAL "barMekko")
  message(FATAL_ERROR "the stacked bar chart did not become a Bar Mekko chart (${rc}): ${_type}")
endif()
file(WRITE switched.json "${_doc}")
file(REMOVE fresh.pptx)
expect_run(ARGS new fresh.pptx EXIT 0)
expect_run(ARGS insert fresh.pptx --slide 1 --type barMekko --doc switched.json --at 180,101.25,600,337.5 EXIT 0)

# segment_fills(<deck> <slide index, 0-based> <out>): "name=rgb" of every
# segment shape of the slide's group (the chart), sorted.
function(segment_fills deck slide out)
  execute_process(COMMAND ${KG_TOOL} dump ${deck} OUTPUT_VARIABLE _dump RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "kg-ppt dump ${deck}: exit ${_rc}")
  endif()
  string(JSON _shapes GET "${_dump}" slides ${slide} shapes)
  string(JSON _count LENGTH "${_shapes}")
  math(EXPR _last "${_count} - 1")
  set(_items "")
  foreach(_s RANGE ${_last})
    string(JSON _items ERROR_VARIABLE _none GET "${_shapes}" ${_s} items)
    if(NOT _none)
      break()
    endif()
  endforeach()
  if(_none)
    message(FATAL_ERROR "${deck}: slide ${slide} holds no group")
  endif()
  string(JSON _n LENGTH "${_items}")
  math(EXPR _last "${_n} - 1")
  set(_fills "")
  foreach(_i RANGE ${_last})
    string(JSON _name GET "${_items}" ${_i} name)
    if(_name MATCHES "^segment-")
      string(JSON _rgb GET "${_items}" ${_i} fill color rgb)
      list(APPEND _fills "${_name}=${_rgb}")
    endif()
  endforeach()
  list(SORT _fills)
  set(${out} "${_fills}" PARENT_SCOPE)
endfunction()

segment_fills(switched.pptx 11 _in_place)
segment_fills(fresh.pptx 0 _afresh)
if(NOT _in_place OR NOT _in_place STREQUAL _afresh)
  message(FATAL_ERROR "the switched chart's segments are coloured unlike the same chart drawn afresh:\n"
                      "in place: ${_in_place}\nafresh:   ${_afresh}")
endif()
