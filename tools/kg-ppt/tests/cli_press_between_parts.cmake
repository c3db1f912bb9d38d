# kg-ppt script of a click inside a native chart's box that lands between
# its parts: the host hits none of the group's members and selects nothing
# (the chart's frame has neither fill nor outline); the overlay notices the
# press on the chart's box, and on the release it makes the selection the
# user meant: the chart, held by the overlay. A click on bare slide after it
# leaves nothing selected; a click on a bar selects the chart the host's way.
expect_run(ARGS chart-deck charts.pptx --types barMekko EXIT 0)
# The default bar Mekko chart at 180, 101.25 pt: 200, 110 pt lies above the
# first column and left of its total, inside the frame.
file(WRITE gap.jsonl [=[
{"action": "click", "x": 200, "y": 110}
{"action": "wait", "ms": 50}
{"action": "state"}
{"action": "click", "x": 100, "y": 470}
{"action": "wait", "ms": 50}
{"action": "state"}
{"action": "click", "x": 250, "y": 300}
{"action": "wait", "ms": 50}
{"action": "state"}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx gap.jsonl RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "gap script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
foreach(_at 3 6 9)
  list(GET _replies ${_at} _state)
  string(JSON _held LENGTH "${_state}" state korvagraph_charts)
  string(JSON _host GET "${_state}" state selection shape_count)
  list(APPEND _seen "${_held}/${_host}")
endforeach()
# The overlay holds the chart after the gap click and after the bar click
# (the follower takes the host's selection over); nothing after bare slide.
if(NOT _seen STREQUAL "1/0;0/0;1/0" OR out MATCHES "WARN")
  message(FATAL_ERROR "overlay selection / host shapes after each click: ${_seen}\n${out}")
endif()

# A right press between a chart's parts (its frame and its legend dragged
# onto the slide) makes the host's selection follow it at once, as the
# press does there: the picture beneath is selected in place of the shape
# held before, and over bare slide nothing is left selected. Neither leaves
# the chart held. What the host holds shows in what a cut then takes away.
include(${CMAKE_CURRENT_LIST_DIR}/legend_out_deck.cmake)
write_legend_out_deck()
foreach(_case "Title box;780;262;Checkerboard" "Checkerboard;900;262;")
  list(GET _case 0 _held)
  list(GET _case 1 _x)
  list(GET _case 2 _y)
  list(LENGTH _case _n)
  set(_gone "")
  if(_n GREATER 3)
    list(GET _case 3 _gone)
  endif()
  file(WRITE right_gap.jsonl
    "{\"action\": \"select\", \"shapes\": [\"${_held}\"]}\n"
    "{\"action\": \"right_click\", \"x\": ${_x}, \"y\": ${_y}, \"state\": true}\n"
    "{\"action\": \"cut\"}\n"
    "{\"action\": \"save\"}\n")
  execute_process(COMMAND ${KG_TOOL} script gap.pptx right_gap.jsonl --out right_gap.pptx
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false" OR out MATCHES "WARN")
    message(FATAL_ERROR "right press between the parts at ${_x}, ${_y} failed (${rc}):\n${out}\n${err}")
  endif()
  first_line_holding(_state "${out}" "\"state\":")
  string(JSON _chart TYPE "${_state}" state selected_chart_ref)
  execute_process(COMMAND ${KG_TOOL} shapes right_gap.pptx 1 OUTPUT_VARIABLE _shapes RESULT_VARIABLE rc)
  set(_names "")
  string(JSON _count LENGTH "${_shapes}")
  math(EXPR _last "${_count} - 1")
  foreach(_i RANGE ${_last})
    string(JSON _name GET "${_shapes}" ${_i} name)
    list(APPEND _names "${_name}")
  endforeach()
  set(_want "Title box;Half-clear oval;Arrow;Freeform triangle;Chart group;Hidden note;Checkerboard;Korvagraph chart")
  if(_gone)
    list(REMOVE_ITEM _want "${_gone}")
  endif()
  if(NOT _names STREQUAL _want OR NOT _chart STREQUAL "NULL")
    message(FATAL_ERROR "a right press at ${_x}, ${_y} with '${_held}' selected left the slide's shapes "
                        "${_names} after a cut (wanted ${_want}) and chart ${_chart}:\n${out}")
  endif()
endforeach()

# With the chart selected its module toolbar stands above the legend on the
# slide, clear of it and of the slide between the legend and the frame: a
# right press on the legend opens the menu that one on a legend inside its
# chart opens (the first rows, on a chart of its own), and one between the
# legend and the frame still has the host's selection follow it.
expect_run(ARGS new inside.pptx EXIT 0)
execute_process(COMMAND ${KG_TOOL} insert inside.pptx --slide 1 --type stackedBar --at 60,60,380,220
                OUTPUT_VARIABLE _inserted RESULT_VARIABLE rc)
string(JSON _inside_ref GET "${_inserted}" chart_ref)
# deck; chart; slide point; the element whose menu opens ("gap": none opens).
foreach(_case "inside.pptx;${_inside_ref};95;242;legendText-0" "inside.pptx;${_inside_ref};67;243;legendIcon-0"
              "gap.pptx;${_ref};830;214;legendText-0" "gap.pptx;${_ref};805;215;legendIcon-0"
              "gap.pptx;${_ref};780;262;gap")
  list(GET _case 0 _deck)
  list(GET _case 1 _chart_ref)
  list(GET _case 2 _x)
  list(GET _case 3 _y)
  list(GET _case 4 _want)
  set(_selected "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}\n"
      "{\"action\": \"settle\", \"ms\": 10000, \"until\": {\"method\": \"GetOverlayState\", \"holds\": "
      "{\"/selected_chart_ref\": \"${_chart_ref}\", \"/module_toolbar/visible\": true}}}\n")
  if(_want STREQUAL "gap")
    file(WRITE right_selected.jsonl ${_selected}
      "{\"action\": \"right_click\", \"x\": ${_x}, \"y\": ${_y}, \"state\": true}\n"
      "{\"action\": \"cut\"}\n"
      "{\"action\": \"save\"}\n")
  else()
    file(WRITE right_selected.jsonl ${_selected} "{\"action\": \"menu\", \"x\": ${_x}, \"y\": ${_y}}\n")
  endif()
  execute_process(COMMAND ${KG_TOOL} script ${_deck} right_selected.jsonl --out right_selected.pptx
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false" OR out MATCHES "WARN")
    message(FATAL_ERROR "a right press at ${_x}, ${_y} on ${_deck} with its chart selected failed (${rc}):\n${out}\n${err}")
  endif()
  if(_want STREQUAL "gap")
    # The picture beneath went with the cut; the chart is held no more.
    first_line_holding(_state "${out}" "\"action\":\"right_click\"")
    string(JSON _chart TYPE "${_state}" state selected_chart_ref)
    execute_process(COMMAND ${KG_TOOL} shapes right_selected.pptx 1 OUTPUT_VARIABLE _shapes RESULT_VARIABLE rc)
    if(NOT _chart STREQUAL "NULL" OR _shapes MATCHES "\"Checkerboard\"" OR NOT _shapes MATCHES "\"Korvagraph chart\"")
      message(FATAL_ERROR "a right press between the selected chart's frame and its legend left chart ${_chart} "
                          "held, or the cut took the wrong shape: ${_shapes}\n${out}")
    endif()
    continue()
  endif()
  first_line_holding(_reply "${out}" "\"action\":\"menu\"")
  string(JSON _element GET "${_reply}" menu element)
  string(JSON _rows LENGTH "${_reply}" menu items)
  set(_labels "")
  math(EXPR _last "${_rows} - 1")
  foreach(_i RANGE ${_last})
    string(JSON _label ERROR_VARIABLE _no_label GET "${_reply}" menu items ${_i} label)
    if(_no_label)
      set(_label "-")
    endif()
    list(APPEND _labels "${_label}")
  endforeach()
  if(NOT _element STREQUAL _want)
    message(FATAL_ERROR "a right press at ${_x}, ${_y} on ${_deck} opened the menu of '${_element}' (empty: the chart's own), not ${_want}:\n${_reply}")
  endif()
  if(_deck STREQUAL "inside.pptx")
    set(_inside_rows_${_want} "${_labels}")
  elseif(NOT _labels STREQUAL _inside_rows_${_want})
    message(FATAL_ERROR "the legend on the slide offers [${_labels}] for ${_want}, "
                        "not the rows of a legend inside its chart [${_inside_rows_${_want}}]")
  endif()
endforeach()

# Left presses with the chart selected, on the legend dragged onto the slide
# (no overlay lies there, the slide pane gets them) and on bare slide just
# right of it: a click on the legend selects the legend on the overlay and
# the host sees nothing (no selection change of its own); the click beside
# it lets the chart go. A drag from the legend moves it on the slide.
# x; y; what the overlay holds after the click ("legend": the legend
# selected on the chart; "none": no chart).
foreach(_case "830;214;legend" "870;214;none")
  list(GET _case 0 _x)
  list(GET _case 1 _y)
  list(GET _case 2 _want)
  file(WRITE left_legend.jsonl
    "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}\n"
    "{\"action\": \"settle\", \"ms\": 10000, \"until\": {\"method\": \"GetOverlayState\", \"holds\": "
    "{\"/selected_chart_ref\": \"${_ref}\", \"/module_toolbar/visible\": true}}}\n"
    "{\"action\": \"click\", \"x\": ${_x}, \"y\": ${_y}, \"state\": true}\n")
  execute_process(COMMAND ${KG_TOOL} script gap.pptx left_legend.jsonl
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false" OR out MATCHES "WARN")
    message(FATAL_ERROR "a left click at ${_x}, ${_y} with the chart selected failed (${rc}):\n${out}\n${err}")
  endif()
  first_line_holding(_reply "${out}" "\"action\":\"click\"")
  string(JSON _chart TYPE "${_reply}" state selected_chart_ref)
  string(JSON _parts ERROR_VARIABLE _no_parts GET "${_reply}" state korvagraph_selection parts)
  if(_want STREQUAL "legend")
    string(JSON _held GET "${_reply}" state selected_chart_ref)
    if(_no_parts OR NOT _parts MATCHES "^\\[ *\"legend\" *\\]$" OR NOT _held STREQUAL _ref
       OR _reply MATCHES "\"host\":\\[[^]]*invalidated")
      message(FATAL_ERROR "a click on the legend on the slide left chart ${_held} held with parts ${_parts}, "
                          "or the host's selection changed:\n${_reply}")
    endif()
  elseif(NOT _chart STREQUAL "NULL" OR NOT _no_parts)
    message(FATAL_ERROR "a click on bare slide beside the legend left the chart (${_chart}) or parts ${_parts} held:\n${_reply}")
  endif()
endforeach()

# The legend's slide place before, and after a drag of 130 pt left and
# 64 pt up from its middle (the first moves are dead ones). The sample's
# own chart does not read: the deck's one readable chart is ours.
execute_process(COMMAND ${KG_TOOL} charts gap.pptx OUTPUT_VARIABLE _charts ERROR_QUIET RESULT_VARIABLE rc)
string(JSON _listed GET "${_charts}" charts 0 chart_ref)
if(NOT _listed STREQUAL _ref)
  message(FATAL_ERROR "the deck's readable chart is ${_listed}, not ${_ref}")
endif()
string(JSON _legend GET "${_charts}" charts 0 document legend)
string(JSON _left_before GET "${_legend}" slideLeft)
string(JSON _top_before GET "${_legend}" slideTop)
file(WRITE left_drag.jsonl
  "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}\n"
  "{\"action\": \"settle\", \"ms\": 10000, \"until\": {\"method\": \"GetOverlayState\", \"holds\": "
  "{\"/selected_chart_ref\": \"${_ref}\", \"/module_toolbar/visible\": true}}}\n"
  "{\"action\": \"drag\", \"x\": 830, \"y\": 214, \"to_x\": 700, \"to_y\": 150, \"steps\": 8}\n")
execute_process(COMMAND ${KG_TOOL} script gap.pptx left_drag.jsonl --out dragged_out.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false" OR out MATCHES "WARN")
  message(FATAL_ERROR "the drag of the legend on the slide failed (${rc}):\n${out}\n${err}")
endif()
execute_process(COMMAND ${KG_TOOL} charts dragged_out.pptx OUTPUT_VARIABLE _charts ERROR_QUIET RESULT_VARIABLE rc)
string(JSON _legend GET "${_charts}" charts 0 document legend)
string(JSON _outside GET "${_legend}" outsideChart)
string(JSON _left GET "${_legend}" slideLeft)
string(JSON _top GET "${_legend}" slideTop)
# Whole points; the drop may snap a few points to a guide.
foreach(_v _left_before _top_before _left _top)
  string(REGEX REPLACE "\\..*" "" ${_v} "${${_v}}")
endforeach()
math(EXPR _dx "${_left} - ${_left_before}")
math(EXPR _dy "${_top} - ${_top_before}")
if(NOT _outside STREQUAL "ON" OR _dx LESS -140 OR _dx GREATER -120 OR _dy LESS -74 OR _dy GREATER -54)
  message(FATAL_ERROR "the legend dragged on the slide by -130, -64 pt moved by ${_dx}, ${_dy} pt: ${_legend}")
endif()

# A double-click on a legend entry's text, inside its chart and on the
# legend dragged onto the slide: a legend's entries are no texts edited in
# place, so neither begins an edit; both presses are the overlay's, the
# second taking the legend's labels out of the legend the first selected,
# and the chart stays held. The same either way.
foreach(_case "inside.pptx;${_inside_ref};95;242" "gap.pptx;${_ref};830;214")
  list(GET _case 0 _deck)
  list(GET _case 1 _chart_ref)
  list(GET _case 2 _x)
  list(GET _case 3 _y)
  file(WRITE double_legend.jsonl
    "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}\n"
    "{\"action\": \"settle\", \"ms\": 10000, \"until\": {\"method\": \"GetOverlayState\", \"holds\": "
    "{\"/selected_chart_ref\": \"${_chart_ref}\", \"/module_toolbar/visible\": true}}}\n"
    "{\"action\": \"click\", \"x\": ${_x}, \"y\": ${_y}}\n"
    "{\"action\": \"double_click\", \"x\": ${_x}, \"y\": ${_y}}\n"
    "{\"action\": \"wait\", \"ms\": 300, \"state\": true}\n")
  execute_process(COMMAND ${KG_TOOL} script ${_deck} double_legend.jsonl
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false" OR out MATCHES "WARN")
    message(FATAL_ERROR "a double-click on the legend entry at ${_x}, ${_y} on ${_deck} failed (${rc}):\n${out}\n${err}")
  endif()
  first_line_holding(_reply "${out}" "\"action\":\"wait\"")
  string(JSON _held GET "${_reply}" state selected_chart_ref)
  string(JSON _session TYPE "${_reply}" state text_edit session)
  string(JSON _parts ERROR_VARIABLE _no_parts GET "${_reply}" state korvagraph_selection parts)
  if(NOT _held STREQUAL _chart_ref OR NOT _session STREQUAL "NULL" OR _no_parts
     OR NOT _parts MATCHES "^\\[ *\"legend-labels\" *\\]$")
    message(FATAL_ERROR "a double-click on the legend entry on ${_deck} left chart ${_held}, parts ${_parts} "
                        "and text edit ${_session}:\n${_reply}")
  endif()
endforeach()
