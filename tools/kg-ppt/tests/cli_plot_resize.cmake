# kg-ppt script resizing a chart's plot area by a grip of its inner plot
# box: the user points into the empty plot area (the box shows its grips),
# goes on to its bottom-right grip, which lies on the category axis, and
# drags it 40 points right and 30 down. The frame follows so that the saved
# chart's plot area ends where the pointer let go, though the chart's
# margins change with its size; one undo takes the resize back. A frame
# mid-drag is kept as a picture.
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,600,337.5 EXIT 0)

# The plot box runs from (182.81, 71) to (697, 368); (690, 340) lies in it
# beside the last bar.
set(gestures [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 300}
{"action": "pointer", "x": 690, "y": 340}
{"action": "mouse_down", "x": 697, "y": 368}
{"action": "pointer", "x": 717, "y": 383}
{"action": "pointer", "x": 737, "y": 398}
{"action": "snapshot", "file": "plot-mid.png"}
{"action": "mouse_up", "x": 737, "y": 398}
{"action": "wait", "ms": 300, "state": true}
]=])
file(WRITE plot.jsonl "${gestures}")
file(WRITE plot_undo.jsonl "${gestures}{\"action\": \"undo\"}\n")

# The chart's frame and its plot box's right and bottom edges (the ends of
# the category axis line).
function(plot_of deck out)
  execute_process(COMMAND ${KG_TOOL} charts ${deck} OUTPUT_VARIABLE charts RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "charts ${deck} failed (${rc})")
  endif()
  set(found "")
  string(JSON _elements GET "${charts}" charts 0 elements)
  string(JSON n LENGTH "${_elements}")
  math(EXPR last "${n} - 1")
  foreach(i RANGE ${last})
    string(JSON key GET "${_elements}" ${i} key)
    string(JSON left GET "${_elements}" ${i} left)
    string(JSON top GET "${_elements}" ${i} top)
    string(JSON width GET "${_elements}" ${i} width)
    string(JSON height GET "${_elements}" ${i} height)
    if(key STREQUAL "frame")
      list(APPEND found "frame=${left},${top},${width},${height}")
    elseif(key STREQUAL "axisLine-bottom")
      # Tenths of a point: the right end and the line's height.
      math(EXPR r "0")
      string(REGEX REPLACE "^([0-9]+)\\.?([0-9]?).*$" "\\1\\2" l10 "${left}.0")
      string(REGEX REPLACE "^([0-9]+)\\.?([0-9]?).*$" "\\1\\2" w10 "${width}.0")
      string(REGEX REPLACE "^([0-9]+)\\.?([0-9]?).*$" "\\1\\2" t10 "${top}.0")
      math(EXPR r "${l10} + ${w10}")
      list(APPEND found "plot_right=${r}" "plot_bottom=${t10}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${KG_TOOL} script deck.pptx plot.jsonl --out resized.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "script failed (${rc}):\n${out}\n${err}")
endif()
if(NOT EXISTS plot-mid.png)
  message(FATAL_ERROR "plot-mid.png was not written")
endif()
string(REGEX MATCH "\"last_resize\":{[^\n]*" report "${out}")
string(REGEX MATCH "\"inner_plot\":{\"plot_from_pt\":{[^}]*},\"plot_to_pt\":{[^}]*}" inner "${report}")
if(NOT report MATCHES "^\"last_resize\":{[^\n]*\"corner\":\"bottom_right\""
   OR NOT inner MATCHES "\"plot_to_pt\":{\"height\":327\\.0,\"left\":182\\.8[0-9]*,\"top\":71\\.0,\"width\":554\\.18[0-9]*}")
  message(FATAL_ERROR "the resize report is not the plot box's: ${inner}\n${report}")
endif()
# The preview's relayouts are reported as for a frame resize: one chart,
# laid out again at least once (the settle passes are forced).
if(NOT report MATCHES "^\"last_resize\":{\"blueprint\":{\"builds\":[0-9]+,\"charts\":1,[^}]*\"layouts\":[1-9]")
  message(FATAL_ERROR "the resize report has no relayouts of the plot box's preview: ${report}")
endif()
# The plot box ends within a tenth of a point of the release point (737, 398).
plot_of(resized.pptx box)
if(NOT box MATCHES "plot_right=(7369|7370);plot_bottom=(3979|3980)" OR NOT box MATCHES "frame=100\\.0,50\\.0,")
  message(FATAL_ERROR "the resized chart: ${box}")
endif()

execute_process(COMMAND ${KG_TOOL} script deck.pptx plot_undo.jsonl --out undone.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"action\":\"undo\",[^\n]*\"undo_entries\":1,\"undone\":true")
  message(FATAL_ERROR "undo failed (${rc}):\n${out}\n${err}")
endif()
plot_of(undone.pptx box)
if(NOT box MATCHES "frame=100\\.0,50\\.0,600\\.0,337\\.5")
  message(FATAL_ERROR "after the undo the chart: ${box}")
endif()
