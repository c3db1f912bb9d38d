# kg-ppt script with the overlay: the user selects the chart of each of the
# fourteen default-chart slides in turn; the overlay's presented frame must
# have its ink around that chart's frame on the screen, at the view's zoom
# and scroll (the first seven slides at 75 %, the others at 100 % scrolled
# by 100, 50 pixels), follow each new selection, and go away when the user
# presses on the bare slide.
expect_run(ARGS chart-deck charts.pptx EXIT 0)

set(_script "")
foreach(_slide RANGE 1 14)
  if(_slide EQUAL 8)
    string(APPEND _script "{\"action\": \"zoom\", \"percent\": 100}\n{\"action\": \"scroll\", \"x\": 100, \"y\": 50}\n{\"action\": \"wait\", \"ms\": 500}\n")
  endif()
  # The first chart seen at a new zoom and scroll is a change of view: the
  # overlay stays hidden while the view settles (350 ms), so wait past that.
  if(_slide EQUAL 8)
    set(_wait 500)
  else()
    set(_wait 50)
  endif()
  string(APPEND _script "{\"action\": \"slide\", \"index\": ${_slide}}\n"
                        "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}\n"
                        "{\"action\": \"wait\", \"ms\": ${_wait}}\n"
                        "{\"action\": \"snapshot\"")
  # Pictures of a few of them, to look at.
  if(_slide EQUAL 1 OR _slide EQUAL 9)
    string(APPEND _script ", \"file\": \"overlay-${_slide}.png\"")
  endif()
  string(APPEND _script "}\n")
endforeach()
string(APPEND _script "{\"action\": \"click\", \"x\": 200, \"y\": 470}\n{\"action\": \"wait\", \"ms\": 50}\n"
                      "{\"action\": \"snapshot\", \"file\": \"overlay-none.png\"}\n")
file(WRITE overlay.jsonl "${_script}")
execute_process(COMMAND ${KG_TOOL} script charts.pptx overlay.jsonl --out overlay.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script failed (${rc}):\n${out}\n${err}")
endif()

# The chart group lies at 180, 101.25 pt, 600 x 337.5 pt on every slide.
# At 75 % (1 px per pt) the slide's origin is at 320, 230 px; at 100 %
# (4/3 px per pt) and scrolled it is at 60, 90 px.
set(_frame_a 500 331 1100 669)
set(_frame_b 300 225 1100 675)
string(REPLACE "\n" ";" _lines "${out}")
set(_seen 0)
foreach(_line IN LISTS _lines)
  if(NOT _line MATCHES "\"action\":\"snapshot\"")
    continue()
  endif()
  # Each reply echoes no field of its line: the snapshots come in script order.
  if(_seen EQUAL 14)
    set(_file overlay-none)
  else()
    math(EXPR _n "${_seen} + 1")
    set(_file overlay-${_n})
  endif()
  string(JSON _visible GET "${_line}" visible)
  if(_file STREQUAL "overlay-none")
    if(_visible)
      message(FATAL_ERROR "the overlay stays after a press on the bare slide: ${_line}")
    endif()
    math(EXPR _seen "${_seen} + 1")
    continue()
  endif()
  if(NOT _visible)
    message(FATAL_ERROR "no overlay over the selected chart: ${_line}")
  endif()
  string(REGEX MATCH "overlay-([0-9]+)" _m "${_file}")
  if(CMAKE_MATCH_1 LESS 8)
    set(_frame ${_frame_a})
  else()
    set(_frame ${_frame_b})
  endif()
  set(_i 0)
  foreach(_side left top right bottom)
    list(GET _frame ${_i} _want)
    string(JSON _got GET "${_line}" ink_px ${_side})
    math(EXPR _diff "${_got} - ${_want}")
    # The orientation knob's arc stands above the top-right grip of a chart
    # that can switch between bars and columns.
    set(_beyond 6)
    if(_side STREQUAL "top" OR _side STREQUAL "right")
      set(_beyond 24)
    endif()
    if((_side STREQUAL "left" OR _side STREQUAL "top") AND _diff LESS -${_beyond})
      message(FATAL_ERROR "${_file}: ink ${_side} at ${_got}, the chart's frame at ${_want}: ${_line}")
    endif()
    if((_side STREQUAL "right" OR _side STREQUAL "bottom") AND _diff GREATER ${_beyond})
      message(FATAL_ERROR "${_file}: ink ${_side} at ${_got}, the chart's frame at ${_want}: ${_line}")
    endif()
    if(_diff GREATER 6 AND (_side STREQUAL "left" OR _side STREQUAL "top"))
      message(FATAL_ERROR "${_file}: ink ${_side} at ${_got}, the chart's frame at ${_want}: ${_line}")
    endif()
    if(_diff LESS -6 AND (_side STREQUAL "right" OR _side STREQUAL "bottom"))
      message(FATAL_ERROR "${_file}: ink ${_side} at ${_got}, the chart's frame at ${_want}: ${_line}")
    endif()
    math(EXPR _i "${_i} + 1")
  endforeach()
  math(EXPR _seen "${_seen} + 1")
endforeach()
if(NOT _seen EQUAL 15)
  message(FATAL_ERROR "expected 15 snapshots, saw ${_seen}:\n${out}")
endif()
foreach(_png overlay-1.png overlay-9.png overlay-none.png)
  if(NOT EXISTS ${_png})
    message(FATAL_ERROR "${_png} was not written")
  endif()
endforeach()
