# kg-ppt scripts whose edit draws a chart again in place, keeping the
# shapes it has where it can: afterwards the chart's shapes must be those
# its stored document gets when drawn afresh on a slide of its own (each
# shape's fill and outline nodes, by name). Each chart is inserted from the
# ribbon and saved first, so that the edit reads its shapes back from the
# slide. One case per way a kept shape went wrong:
# - a stacked bar chart made a Bar Mekko chart from its toolbar: the first
#   data row becomes the width row and every segment moves up one series;
#   new segments are copies of kept ones, and a copy once kept the colour
#   its template had just been given;
# - a pie given centre text from its general menu: the slices get a hole,
#   and the largest keeps its frame; a freeform read back from the slide
#   has no outline, so it was kept as the wedge it was.
# shape_looks(<deck> <slide index, 0-based> <name regex> <out>):
# "name=rgb/nodes" of every shape of the slide's group (the chart) whose
# name matches, sorted.
function(shape_looks deck slide pattern out)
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
  set(_looks "")
  foreach(_i RANGE ${_last})
    string(JSON _name GET "${_items}" ${_i} name)
    if(_name MATCHES "${pattern}")
      string(JSON _rgb GET "${_items}" ${_i} fill color rgb)
      string(JSON _nodes ERROR_VARIABLE _no_nodes LENGTH "${_items}" ${_i} nodes)
      if(_no_nodes)
        set(_nodes 0)
      endif()
      list(APPEND _looks "${_name}=${_rgb}/${_nodes}")
    endif()
  endforeach()
  list(SORT _looks)
  set(${out} "${_looks}" PARENT_SCOPE)
endfunction()

# Each case: name, chart type inserted, chart type afterwards, shape
# names, and the action (one script line, run on the selected chart).
set(_cases
  "mekko|stackedBar|barMekko|^segment-|{\"action\": \"toolbar\", \"control\": \"generalChart.chartType\", \"choose\": \"Bar Mekko\"}"
  "centre|pie|pie|^slice-|{\"action\": \"menu\", \"x\": 190, \"y\": 111, \"choose\": \"Add centre text\"}")
foreach(_case IN LISTS _cases)
  string(REPLACE "|" ";" _f "${_case}")
  list(GET _f 0 _name)
  list(GET _f 1 _inserted)
  list(GET _f 2 _type)
  list(GET _f 3 _pattern)
  list(GET _f 4 _action)
  file(REMOVE ${_name}-blank.pptx)
  expect_run(ARGS new ${_name}-blank.pptx EXIT 0)
  file(WRITE ${_name}-insert.jsonl "{\"action\": \"choose\", \"menu\": \"kgInsertChartTypes\", \"item\": \"kgInsertChart_${_inserted}\"}
{\"action\": \"wait\", \"ms\": 600}
{\"action\": \"save\"}
")
  file(WRITE ${_name}.jsonl "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}
{\"action\": \"wait\", \"ms\": 50}
${_action}
{\"action\": \"wait\", \"ms\": 50}
{\"action\": \"save\"}
")
  foreach(_run "${_name}-blank.pptx ${_name}-insert.jsonl ${_name}-inserted.pptx"
               "${_name}-inserted.pptx ${_name}.jsonl ${_name}.pptx")
    string(REPLACE " " ";" _run "${_run}")
    list(GET _run 0 _deck)
    list(GET _run 1 _script)
    list(GET _run 2 _saved)
    execute_process(COMMAND ${KG_TOOL} script ${_deck} ${_script} --out ${_saved}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
      message(FATAL_ERROR "${_name}: ${_script} failed (${rc}):\n${out}\n${err}")
    endif()
  endforeach()
  set(_index 0)
  execute_process(COMMAND ${KG_TOOL} charts ${_name}.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
  string(JSON _doc GET "${_charts}" charts ${_index} document)
  string(JSON _now GET "${_doc}" chartType)
  string(JSON _x GET "${_charts}" charts ${_index} origin 0)
  string(JSON _y GET "${_charts}" charts ${_index} origin 1)
  if(NOT rc EQUAL 0 OR NOT _now STREQUAL _type)
    message(FATAL_ERROR "${_name}: the chart is a ${_now} chart, not ${_type} (${rc})")
  endif()
  file(WRITE ${_name}.json "${_doc}")
  file(REMOVE ${_name}-afresh.pptx)
  expect_run(ARGS new ${_name}-afresh.pptx EXIT 0)
  expect_run(ARGS insert ${_name}-afresh.pptx --slide 1 --type ${_type} --doc ${_name}.json --at ${_x},${_y},600,337.5
             EXIT 0)
  shape_looks(${_name}.pptx ${_index} "${_pattern}" _in_place)
  shape_looks(${_name}-afresh.pptx 0 "${_pattern}" _afresh)
  if(NOT _in_place OR NOT _in_place STREQUAL _afresh)
    message(FATAL_ERROR "${_name}: the chart drawn in place is unlike its document drawn afresh:\n"
                        "in place: ${_in_place}\nafresh:   ${_afresh}")
  endif()
endforeach()
