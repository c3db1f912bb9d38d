# kg-ppt scripts of the keys on selected charts: Tab and Shift+Tab walk the
# slide's shapes in their order (a chart is selected by the overlay, any
# other shape by PowerPoint), the arrow keys nudge by a screen pixel and
# Shift with an arrow key resizes by a tenth about the centre.
include(${CMAKE_CURRENT_LIST_DIR}/drag_script.cmake)

# Two charts on one slide: A (first in the slide's order) and B.
expect_run(ARGS new two.pptx EXIT 0)
expect_run(ARGS insert two.pptx --slide 1 --type stackedBar --at 40,40,300,200 EXIT 0)
expect_run(ARGS insert two.pptx --slide 1 --type line --at 400,250,300,200 EXIT 0)
deck_charts(charts two.pptx)
string(JSON shape_a GET "${charts}" charts 0 shape_id)
string(JSON shape_b GET "${charts}" charts 1 shape_id)
file(WRITE tab.jsonl [=[
{"action": "click", "x": 60, "y": 45}
{"action": "wait", "ms": 50, "state": true}
{"action": "key", "key": "Tab"}
{"action": "wait", "ms": 50, "state": true}
{"action": "key", "key": "Tab"}
{"action": "wait", "ms": 50, "state": true}
{"action": "key", "key": "Tab", "shift": true}
{"action": "wait", "ms": 50, "state": true}
]=])
run_drag(two.pptx tab.jsonl tab.pptx)
string(REGEX MATCHALL "[^\n]+" _replies "${drag_out}")
set(_walk)
foreach(_at 2 4 6 8)
  list(GET _replies ${_at} _reply)
  string(JSON _count LENGTH "${_reply}" state overlay selected_charts)
  if(NOT _count EQUAL 1)
    message(FATAL_ERROR "reply ${_at} holds ${_count} selected charts, not 1:\n${_reply}")
  endif()
  string(JSON _shape GET "${_reply}" state overlay selected_charts 0 shape_id)
  list(APPEND _walk ${_shape})
endforeach()
# Clicked A; Tab to B; Tab wraps to A; Shift+Tab from the first goes to the last.
if(NOT _walk STREQUAL "${shape_a};${shape_b};${shape_a};${shape_b}")
  message(FATAL_ERROR "Tab walked ${_walk}, not A B A B (${shape_a}, ${shape_b})")
endif()

# One chart after a caption (the chart deck's first slide, 600 × 337.5 pt
# at 180, 101.25): Left, Up, Down, Down nudge by a point each at this zoom;
# Shift+Left narrows to 600 / 1.1 about the centre, Shift+Up heightens by a
# tenth; then Tab goes past the last shape to the caption, which PowerPoint
# selects.
expect_run(ARGS chart-deck deck.pptx --types barMekko EXIT 0)
file(WRITE keys.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Left"}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Up"}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Down"}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Down"}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Left", "shift": true}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Up", "shift": true}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Tab"}
{"action": "wait", "ms": 50, "state": true}
]=])
run_drag(deck.pptx keys.jsonl keys.pptx)
deck_charts(charts keys.pptx)
string(JSON x GET "${charts}" charts 0 origin 0)
string(JSON y GET "${charts}" charts 0 origin 1)
string(JSON w GET "${charts}" charts 0 elements 0 width)
string(JSON h GET "${charts}" charts 0 elements 0 height)
# x = 179 + (600 - 545.4545) / 2, y = 102.25 - (371.25 - 337.5) / 2.
foreach(_check "x;206.26;206.28" "y;85.37;85.38" "w;545.44;545.46" "h;371.24;371.26")
  list(GET _check 0 _name)
  list(GET _check 1 _lo)
  list(GET _check 2 _hi)
  if(${_name} LESS _lo OR ${_name} GREATER _hi)
    message(FATAL_ERROR "after the keys the chart's ${_name} is ${${_name}}, not within ${_lo} to ${_hi}")
  endif()
endforeach()
string(REGEX MATCHALL "[^\n]+" _replies "${drag_out}")
list(GET _replies 16 _tabbed)
string(JSON _charts LENGTH "${_tabbed}" state overlay selected_charts)
string(JSON _type GET "${_tabbed}" state selection type)
string(JSON _count GET "${_tabbed}" state selection shape_count)
if(NOT _charts EQUAL 0 OR NOT _type STREQUAL "shapes" OR NOT _count EQUAL 1)
  message(FATAL_ERROR "Tab from the last shape did not select the caption:\n${_tabbed}")
endif()
# The resizes lay the chart out anew for its frame: only its canvas changed.
document_without(keys.pptx after canvas)
document_without(deck.pptx before canvas)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the keys changed more of the chart's document than its canvas")
endif()

# With the slide's grid on at 10 pt (lines at 480 + 10 k across and
# 270 + 10 k down): Right brings the right edge from 780 to the next line
# (x 190), Ctrl+Right is a fine step of a pixel that never snaps (191),
# Right again reaches the line at 800 (x 200); Down takes the bottom edge
# from 438.75 to 440 (y 102.5).
file(WRITE grid.jsonl [=[
{"action": "grid", "spacing": 10}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Right"}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Right", "ctrl": true}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Right"}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Down"}
{"action": "wait", "ms": 50}
]=])
run_drag(deck.pptx grid.jsonl grid.pptx)
deck_charts(charts grid.pptx)
string(JSON x GET "${charts}" charts 0 origin 0)
string(JSON y GET "${charts}" charts 0 origin 1)
if(x LESS 199.99 OR x GREATER 200.01 OR y LESS 102.49 OR y GREATER 102.51)
  message(FATAL_ERROR "the grid nudges left the chart at ${x}, ${y}, not 200, 102.5")
endif()

# The host's Undo and Redo keys stay the host's with a chart selected:
# chart A clicked and nudged right (to x 41), Alt+Backspace undoes the
# nudge (A back at 40, B still there; the overlay deletes nothing) and F4
# redoes it.
file(WRITE undo_keys.jsonl [=[
{"action": "click", "x": 60, "y": 45}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Right"}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Backspace", "alt": true}
{"action": "wait", "ms": 50}
{"action": "call", "method": "ListCharts", "request": {}}
{"action": "key", "key": "F4"}
{"action": "wait", "ms": 50}
{"action": "call", "method": "ListCharts", "request": {}}
]=])
run_drag(two.pptx undo_keys.jsonl undo_keys.pptx)
string(REGEX MATCHALL "[^\n]+" _replies "${drag_out}")
foreach(_check "5;;reached_host;true" "7;0;x;40.0" "7;1;x;400.0" "8;;reached_host;true" "10;0;x;41.0" "10;1;x;400.0")
  list(GET _check 0 _at)
  list(GET _check 1 _chart)
  list(GET _check 2 _name)
  list(GET _check 3 _want)
  list(GET _replies ${_at} _reply)
  if(_chart STREQUAL "")
    string(JSON _got GET "${_reply}" ${_name})
    if(_got)
      set(_got true)
    endif()
  else()
    string(JSON _got ERROR_VARIABLE _missing GET "${_reply}" reply charts ${_chart} box ${_name})
  endif()
  if(NOT _got STREQUAL _want)
    message(FATAL_ERROR "after the host's undo keys, reply ${_at}: ${_name} of chart '${_chart}' is '${_got}', not ${_want}:\n${_reply}")
  endif()
endforeach()
