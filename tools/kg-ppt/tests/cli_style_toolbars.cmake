# kg-ppt script with the style toolbars of a default stacked bar chart
# (the chart deck's, alone on its slide), pressed with the mouse on the module
# toolbar: a bar segment's "Fill" list with a grey chosen (that segment
# alone turns grey), the segment's "Segment Order" list opened and closed with
# Escape, opened again and "Reversed sheet order" chosen with the keys; a
# category label's "Auto-rotate labels" button; a value-axis label's number-format list opened and "$16.00"
# chosen (the clicked label shows 16); then the legend dragged into the top
# right dock. Each change is one undo entry (an Undo takes back the drag
# alone; it is made again); the saved deck's document and drawing hold all
# five.
expect_run(ARGS chart-deck charts.pptx --types stackedBar EXIT 0)
execute_process(COMMAND ${KG_TOOL} charts charts.pptx OUTPUT_VARIABLE _before RESULT_VARIABLE rc)
string(JSON _elements GET "${_before}" charts 0 elements)
string(JSON _n LENGTH "${_elements}")
math(EXPR _last "${_n} - 1")
set(_segment_top_before "")
foreach(_i RANGE ${_last})
  string(JSON _key GET "${_elements}" ${_i} key)
  if(_key STREQUAL "segment-0-0")
    string(JSON _segment_top_before GET "${_elements}" ${_i} top)
  endif()
endforeach()

# Centres in slide points: the bar of series 0 in column 0 at 348, 382; the
# category label Q1 at 348, 430; the value label 16 at 250, 300.9; the
# legend's first text at 217, 402. The legend's top-right dock lies over the
# chart's top edge (the chart group starts at 180, 101.25 pt).
file(WRITE style_toolbars.jsonl [=[
{"action": "slide", "index": 1}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 348, "y": 382}
{"action": "wait", "ms": 50}
{"action": "toolbar", "control": "fillAndStroke.fillColor", "choose": "#6D6D6D"}
{"action": "wait", "ms": 50, "state": true}
{"action": "toolbar", "control": "stackOrder.order", "state": true}
{"action": "key", "key": "Escape"}
{"action": "state"}
{"action": "toolbar", "control": "stackOrder.order", "choose": "Reversed sheet order"}
{"action": "wait", "ms": 50, "state": true}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 348, "y": 430}
{"action": "wait", "ms": 50}
{"action": "toolbar", "control": "overflowStrategy.overflowStrategy.rotation"}
{"action": "wait", "ms": 50, "state": true}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 250, "y": 300.9}
{"action": "wait", "ms": 50}
{"action": "toolbar", "control": "numberFormat.format", "choose": "$16.00"}
{"action": "wait", "ms": 50, "state": true}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "drag", "x": 217, "y": 402, "to_x": 680, "to_y": 108, "steps": 8}
{"action": "wait", "ms": 50}
{"action": "undo"}
{"action": "wait", "ms": 50}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "drag", "x": 217, "y": 402, "to_x": 680, "to_y": 108, "steps": 8}
{"action": "wait", "ms": 50}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx style_toolbars.jsonl --out styled.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "style toolbar script failed (${rc}):\n${out}\n${err}")
endif()

# After each press: the press reached the toolbar window and its edit was
# written (the overlay reports the control and no error). Escape closes
# the segment order's list without writing anything: the state read after
# it (the list's popup took the key as its input) has no list open, and
# its command event says nothing was chosen.
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
set(_presses "")
foreach(_reply IN LISTS _replies)
  string(JSON _action GET "${_reply}" action)
  if(_action STREQUAL "state")
    string(JSON _choice GET "${_reply}" state overlay module_toolbar choice)
    string(JSON _last GET "${_reply}" state overlay module_toolbar last_press)
    # The last command event is the list's, closed with nothing chosen.
    if(NOT _choice MATCHES "^(null)?$" OR NOT _last MATCHES "\"chosen\" *: *null" OR _last MATCHES "\"error\"")
      message(FATAL_ERROR "Escape did not close the list unchosen: ${_reply}")
    endif()
    continue()
  endif()
  if(_action STREQUAL "toolbar")
    string(JSON _window GET "${_reply}" window)
    if(NOT _window STREQUAL "KorvagraphToolbar")
      message(FATAL_ERROR "the press did not reach the module toolbar: ${_reply}")
    endif()
    string(JSON _open ERROR_VARIABLE _no_state GET "${_reply}" state overlay module_toolbar choice options)
    if(NOT _no_state AND NOT _open MATCHES "\"Sheet order\".*\"Reversed sheet order\"")
      message(FATAL_ERROR "the press opened no list of the segment orders: ${_reply}")
    endif()
    continue()
  endif()
  string(JSON _press ERROR_VARIABLE _none GET "${_reply}" state overlay module_toolbar last_press)
  if(NOT _none AND NOT _press STREQUAL "")
    string(JSON _control GET "${_press}" control)
    string(JSON _error GET "${_press}" error)
    if(NOT _error STREQUAL "null" AND NOT _error STREQUAL "")
      message(FATAL_ERROR "the press on ${_control} failed: ${_press}")
    endif()
    list(APPEND _presses "${_control}")
  endif()
endforeach()
set(_expected "fillAndStroke.fillColor;stackOrder.order;overflowStrategy.overflowStrategy.rotation;numberFormat.format")
if(NOT _presses STREQUAL _expected)
  message(FATAL_ERROR "the presses carried out were ${_presses}, not ${_expected}\n${out}")
endif()

# Four presses and the drag: five undo entries, one each (the undo takes
# back the drag alone, which is then made again).
if(NOT out MATCHES "\"action\":\"undo\"[^\n]*\"undo_entries\":5[,}]")
  message(FATAL_ERROR "the changes are not one undo entry each:\n${out}")
endif()

# The saved document.
execute_process(COMMAND ${KG_TOOL} charts styled.pptx OUTPUT_VARIABLE _after RESULT_VARIABLE rc)
string(JSON _reverse GET "${_after}" charts 0 document bar reverseStackOrder)
string(JSON _fit GET "${_after}" charts 0 document axes bottom labels fitMechanism)
string(JSON _format GET "${_after}" charts 0 document axes left labels numberFormat)
string(JSON _mode GET "${_format}" mode)
string(JSON _prefix GET "${_format}" customFormat prefix)
string(JSON _places GET "${_format}" customFormat decimalPlaces)
string(JSON _legend GET "${_after}" charts 0 document legend position)
string(JSON _grey GET "${_after}" charts 0 document bar series 0 overrides 0 color)
string(JSON _others ERROR_VARIABLE _no_other GET "${_after}" charts 0 document bar series 0 overrides 1)
if(NOT _grey STREQUAL "#6D6D6D" OR NOT _no_other)
  message(FATAL_ERROR "the fill did not reach segment 0-0 alone: ${_grey}, column 1 ${_others}")
endif()
if(NOT _reverse OR NOT _fit STREQUAL "rotation" OR NOT _mode STREQUAL "custom" OR NOT _prefix STREQUAL "$"
   OR NOT _places EQUAL 2 OR NOT _legend STREQUAL "topRight")
  message(FATAL_ERROR "the saved document lacks a change: reversed ${_reverse}, fit ${_fit}, format ${_format}, "
                      "legend ${_legend}")
endif()

# The saved drawing: the value labels written with the new format, the
# first series' segment stacked on top (drawn higher than before), the
# legend over the chart's top edge.
execute_process(COMMAND ${KG_TOOL} shapes styled.pptx 1 OUTPUT_VARIABLE _shapes RESULT_VARIABLE rc)
foreach(_label "\\$0\\.00" "\\$16\\.00" "\\$40\\.00")
  if(NOT _shapes MATCHES "\"text\": *\"${_label}\"")
    message(FATAL_ERROR "the drawn value labels do not read ${_label}:\n${_shapes}")
  endif()
endforeach()
string(JSON _elements GET "${_after}" charts 0 elements)
string(JSON _n LENGTH "${_elements}")
math(EXPR _last "${_n} - 1")
foreach(_i RANGE ${_last})
  string(JSON _key GET "${_elements}" ${_i} key)
  string(JSON _top GET "${_elements}" ${_i} top)
  if(_key STREQUAL "segment-0-0")
    set(_segment_top_after "${_top}")
  elseif(_key STREQUAL "legend")
    set(_legend_top "${_top}")
  endif()
endforeach()
if(NOT _segment_top_after LESS _segment_top_before OR NOT _legend_top LESS 120)
  message(FATAL_ERROR "the drawing does not show the changes: segment top ${_segment_top_before} -> "
                      "${_segment_top_after}, legend top ${_legend_top}")
endif()
