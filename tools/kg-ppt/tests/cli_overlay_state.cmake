# kg-ppt script: the overlay-state snapshot (the add-in's GetOverlayState)
# with the chart of each of the fourteen default-chart slides selected: the
# envelope, the slide view (window, slide pane, slide in points and pixels,
# the one selected chart and its bounds, the frame handles), the overlay
# report with the shown chart, its outline and the window surface, no
# element selection and no text edit; then the slide view at 100 % zoom.
expect_run(ARGS chart-deck charts.pptx EXIT 0)
set(_script "")
foreach(_slide RANGE 1 14)
  string(APPEND _script "{\"action\": \"slide\", \"index\": ${_slide}}\n"
                        "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}\n"
                        "{\"action\": \"wait\", \"ms\": 50, \"state\": true}\n")
endforeach()
string(APPEND _script "{\"action\": \"zoom\", \"percent\": 100}\n"
                      "{\"action\": \"wait\", \"ms\": 50, \"state\": true}\n")
file(WRITE states.jsonl "${_script}")
execute_process(COMMAND ${KG_TOOL} script charts.pptx states.jsonl --out states.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "state script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]*\"state\":[^\n]+" _states "${out}")
list(LENGTH _states _count)
if(NOT _count EQUAL 15)
  message(FATAL_ERROR "${_count} states, not 15:\n${out}")
endif()
list(POP_BACK _states _zoomed)
foreach(_s IN LISTS _states)
  string(JSON _schema GET "${_s}" state schema)
  string(JSON _visible GET "${_s}" state overlay visible)
  string(JSON _selected GET "${_s}" state overlay chart_selected)
  string(JSON _ref GET "${_s}" state overlay shown_chart chart_ref)
  string(JSON _charts LENGTH "${_s}" state overlay selected_charts)
  string(JSON _selection TYPE "${_s}" state korvagraph_selection)
  string(JSON _session TYPE "${_s}" state text_edit session)
  string(JSON _dpi TYPE "${_s}" state overlay dpi)
  if(NOT _schema STREQUAL "kg.overlay-state" OR NOT _visible OR NOT _selected OR NOT _ref MATCHES "^pptcom:"
     OR NOT _charts EQUAL 1 OR NOT _selection STREQUAL "NULL" OR NOT _session STREQUAL "NULL"
     OR NOT _dpi STREQUAL "NUMBER")
    message(FATAL_ERROR "a snapshot out of shape: ${_s}")
  endif()
  # One chart frame, the shown chart's, laid out by the overlay model.
  string(JSON _frames LENGTH "${_s}" state overlay chart_frames)
  string(JSON _frame_ref GET "${_s}" state overlay chart_frames 0 chart_ref)
  string(JSON _frame_left GET "${_s}" state overlay chart_frames 0 top_left_px 0)
  string(JSON _frame_right GET "${_s}" state overlay chart_frames 0 bottom_right_px 0)
  if(NOT _frames EQUAL 1 OR NOT _frame_ref STREQUAL _ref OR NOT _frame_left LESS _frame_right)
    message(FATAL_ERROR "the chart frames are not the shown chart's one: ${_s}")
  endif()
  # The chart map names the chart as the overlay does.
  string(JSON _map_ref GET "${_s}" state overlay chart_map charts 0 chart_ref)
  if(NOT _map_ref STREQUAL _ref)
    message(FATAL_ERROR "the chart map names ${_map_ref}, the overlay ${_ref}")
  endif()
  foreach(_side left top right bottom)
    string(JSON _v TYPE "${_s}" state overlay chart_outline_px ${_side})
    string(JSON _p TYPE "${_s}" state overlay surface_px ${_side})
    if(NOT _v STREQUAL "NUMBER" OR NOT _p STREQUAL "NUMBER")
      message(FATAL_ERROR "no ${_side} of the chart outline or the surface: ${_s}")
    endif()
  endforeach()
  # The records' types by the snapshot's tables: a selected chart shown
  # alone has its outline and no hover outline, its band looks selected,
  # nothing moves or resizes, no mark, notice or menu is up.
  foreach(_entry "menu;OBJECT" "menu open;BOOLEAN" "ribbon loaded;BOOLEAN" "module_toolbar show;BOOLEAN"
                 "link_mark;NULL" "label_notice;NULL" "overlay perf;OBJECT" "overlay move;NULL" "overlay resize;NULL"
                 "overlay hover_outline_px;NULL" "overlay hover_other_px;NULL" "overlay band look;STRING"
                 "overlay band frame_brackets;BOOLEAN" "overlay band shade;STRING" "overlay band others_shaded;BOOLEAN"
                 "overlay click_painted_ms;NULL" "overlay hover_painted_ms;NULL"
                 "overlay spacing_hint seen;BOOLEAN" "overlay spacing_hint shown_for;NULL" "overlay active_pill;NULL"
                 "overlay blueprint charts;NUMBER" "overlay blueprint elements;NUMBER" "overlay blueprint paints;NUMBER")
    list(GET _entry 0 _path)
    list(GET _entry 1 _want)
    string(REPLACE " " ";" _path "${_path}")
    string(JSON _t ERROR_VARIABLE _missing TYPE "${_s}" state ${_path})
    if(_missing OR NOT _t STREQUAL _want)
      message(FATAL_ERROR "state ${_path} is ${_t}${_missing}, not ${_want}: ${_s}")
    endif()
  endforeach()
  string(JSON _look GET "${_s}" state overlay band look)
  string(JSON _axis TYPE "${_s}" state overlay value_axis)
  if(NOT _look STREQUAL "selected")
    message(FATAL_ERROR "the band of a selected chart looks ${_look}: ${_s}")
  endif()
  # Every chart with a value axis reports its domain; pies and scatters have none.
  if(_axis STREQUAL "OBJECT")
    string(JSON _domain LENGTH "${_s}" state overlay value_axis domain)
    string(JSON _drawn TYPE "${_s}" state overlay value_axis bounds_drawn)
    if(NOT _domain EQUAL 2 OR NOT _drawn STREQUAL "BOOLEAN")
      message(FATAL_ERROR "a value-axis record out of shape: ${_s}")
    endif()
  elseif(NOT _axis STREQUAL "NULL")
    message(FATAL_ERROR "value_axis is ${_axis}: ${_s}")
  endif()
  foreach(_key hidden_reason last_delete last_key last_commit outlines other_charts chart_map syncs now_ms)
    string(JSON _t ERROR_VARIABLE _missing TYPE "${_s}" state overlay ${_key})
    if(_missing)
      message(FATAL_ERROR "no ${_key} in the overlay report: ${_s}")
    endif()
  endforeach()
  # The slide view: the slide pane (not the thumbnails left of it), the
  # slide at one pixel a point, the selected chart inside it, four corner
  # and four side handles.
  string(JSON _source GET "${_s}" state window slide_pane_source)
  string(JSON _pane_left GET "${_s}" state slide_pane left)
  string(JSON _slide_left GET "${_s}" state slide px left)
  string(JSON _slide_right GET "${_s}" state slide px right)
  string(JSON _slide_bottom GET "${_s}" state slide px bottom)
  string(JSON _scale GET "${_s}" state slide points_to_pixels scale_x)
  string(JSON _chart_ref GET "${_s}" state selected_chart_ref)
  string(JSON _listed LENGTH "${_s}" state korvagraph_charts)
  string(JSON _corners LENGTH "${_s}" state overlay resize_handles_px)
  string(JSON _sides LENGTH "${_s}" state overlay resize_sides_px)
  if(NOT _source STREQUAL "paneClassDC" OR NOT _pane_left EQUAL 200 OR NOT _scale MATCHES "^1(\\.0)?$"
     OR NOT _slide_left EQUAL 320 OR NOT _slide_right EQUAL 1280 OR NOT _slide_bottom EQUAL 770
     OR NOT _chart_ref STREQUAL _ref OR NOT _listed EQUAL 1 OR NOT _corners EQUAL 4
     OR NOT _sides EQUAL 4)
    message(FATAL_ERROR "a slide view out of shape: ${_s}")
  endif()
  foreach(_side left top)
    string(JSON _c GET "${_s}" state chart bounds_px ${_side})
    string(JSON _p GET "${_s}" state slide px ${_side})
    if(_c LESS _p)
      message(FATAL_ERROR "the chart lies outside the slide: ${_s}")
    endif()
  endforeach()
endforeach()
# At 100 % the slide measures 1280 × 720 pixels, wider than the pane, and
# the pane that shows its centre is still the slide pane. The map comes from
# single-precision samples at 0 and 1000 points, so the slide's right edge,
# rounded outwards, may take one pixel more.
string(JSON _left GET "${_zoomed}" state slide px left)
string(JSON _right GET "${_zoomed}" state slide px right)
string(JSON _pane_left GET "${_zoomed}" state slide_pane left)
string(JSON _zoom GET "${_zoomed}" state window zoom)
math(EXPR _width "${_right} - ${_left}")
if(_width LESS 1280 OR _width GREATER 1281 OR NOT _left EQUAL 160 OR NOT _pane_left EQUAL 200 OR NOT _zoom MATCHES "^100(\\.0)?$")
  message(FATAL_ERROR "the zoomed slide view (${_width} wide from ${_left}, pane at ${_pane_left}, zoom ${_zoom}): ${_zoomed}")
endif()
