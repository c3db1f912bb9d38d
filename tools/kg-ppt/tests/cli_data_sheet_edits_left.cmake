# A value still being typed in a chart's data sheet (the real program in
# PowerPoint-host mode, under SDL's dummy video driver) reaches the chart
# whichever way the user leaves it: Enter, Tab, a click on another cell, the
# window losing the focus, the data sheet's close key (also pressed in the
# frame the value is typed in), its window's close, the add-in closing it
# (also right after a value the sheet held back to its close),
# another chart's data opened over it (and a value entered just before
# another chart is chosen goes into its own); Escape alone drops it. One script run, one start of the program: each row types a
# value of its own into a cell, sees the editor hold it, leaves it its way,
# and waits until the chart's document (the add-in's side, not the sheet's
# screen) holds the value in that cell's place.
unset(ENV{KG_PPT_DATA_SHEET})
include(${CMAKE_CURRENT_LIST_DIR}/data_sheet_script.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
file(REMOVE_RECURSE left.pptx left_out.pptx config)
set(_env SDL_VIDEODRIVER=dummy CELLFORGE_CONTROL_PORT=0 XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/config)
expect_run(ARGS new left.pptx --slides 2 EXIT 0)
foreach(_slide 1 2)
  execute_process(COMMAND ${KG_TOOL} insert left.pptx --slide ${_slide} --type stackedBar
                  RESULT_VARIABLE rc OUTPUT_VARIABLE _inserted)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "insert failed: exit ${rc}")
  endif()
  string(JSON _ref${_slide} GET "${_inserted}" chart_ref)
endforeach()

set(_script "")
set(_n 0)
# The data sheet of the first chart, shown.
macro(open_first)
  add_line("{\"action\": \"call\", \"method\": \"OpenDataSheet\", \"request\": {\"chart_ref\": \"${_ref1}\"}}")
  add_line("{\"action\": \"settle\", \"ms\": 120000, \"until\": {\"method\": \"GetDataSheetState\", \"holds\": {\"/showing\": \"${_ref1}\", \"/sheet/chart_ref\": \"${_ref1}\", \"/visible\": true}}}")
  list(APPEND _held ${_n})
endmacro()
# The sheet is the chart's data turned: cell C2 is the second series' first
# value, at /document/seriesData/2/1.
function(data_place cell var)
  string(SUBSTRING "${cell}" 0 1 _column)
  string(SUBSTRING "${cell}" 1 -1 _row)
  string(FIND "ABCDEFGH" "${_column}" _series)
  math(EXPR _category "${_row} - 1")
  set(${var} "/document/seriesData/${_series}/${_category}" PARENT_SCOPE)
endfunction()
# The value typed into the cell, the editor seen holding it (reply line in
# _typed_lines with its cell and text).
macro(typed cell value)
  data_sheet(ui.cell.click "{\"cell\": \"${cell}\"}")
  data_sheet(ui.text "{\"text\": \"${value}\"}")
  data_sheet(ui.frame "{}")
  data_sheet(ui.inspect "{}")
  list(APPEND _typed_lines "${_n}:${cell}:${value}")
endmacro()
# Waits until the chart REF's document holds the HOLDS (pointer: value, …).
macro(chart_holds ref holds)
  add_line("{\"action\": \"settle\", \"ms\": 120000, \"until\": {\"method\": \"GetChartDocument\", \"request\": {\"chart_ref\": \"${ref}\"}, \"holds\": {${holds}}}}")
  list(APPEND _held ${_n})
endmacro()
# The chart of slide N chosen, the data sheet seen showing it.
macro(choose_chart slide)
  add_line("{\"action\": \"slide\", \"index\": ${slide}}")
  add_line("{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}")
  add_line("{\"action\": \"settle\", \"ms\": 120000, \"until\": {\"method\": \"GetDataSheetState\", \"holds\": {\"/showing\": \"${_ref${slide}}\", \"/sheet/chart_ref\": \"${_ref${slide}}\"}}}")
  list(APPEND _held ${_n})
endmacro()
macro(closed why)
  add_line("{\"action\": \"settle\", \"ms\": 120000, \"until\": {\"method\": \"GetDataSheetState\", \"holds\": {\"/last_closed/why\": \"${why}\", \"/visible\": false, \"/sheet/visible\": false}}}")
  list(APPEND _held ${_n})
endmacro()
set(_held "")
set(_typed_lines "")

open_first()
# The keys and a click that enter a cell.
foreach(_row "C2:1:Enter" "C3:2:Tab" "C4:3:click")
  string(REPLACE ":" ";" _row "${_row}")
  list(GET _row 0 _cell)
  list(GET _row 1 _value)
  list(GET _row 2 _way)
  typed(${_cell} ${_value})
  if(_way STREQUAL "click")
    data_sheet(ui.cell.click "{\"cell\": \"B4\"}")
  else()
    data_sheet(ui.key "{\"key\": \"${_way}\"}")
  endif()
  data_place(${_cell} _at)
  chart_holds(${_ref1} "\"${_at}\": ${_value}")
endforeach()
# Escape drops the value (B2 keeps its 10, seen once the next row's value
# arrived); the window losing the focus enters it.
typed(B2 99)
data_sheet(ui.key "{\"key\": \"Escape\"}")
typed(B3 4)
data_sheet(ui.focus "{\"focused\": false}")
chart_holds(${_ref1} "\"/document/seriesData/1/2\": 4, \"/document/seriesData/1/1\": 10")
data_sheet(ui.focus "{}")
# The data sheet's own close key, its window's close and the add-in's close.
typed(B4 5)
data_sheet(ui.key "{\"key\": \"D\", \"ctrl\": true, \"shift\": true}")
closed(key)
chart_holds(${_ref1} "\"/document/seriesData/1/3\": 5")
open_first()
typed(B2 6)
data_sheet(app.quit "{}")
closed(user)
chart_holds(${_ref1} "\"/document/seriesData/1/1\": 6")
open_first()
typed(C2 7)
add_line("{\"action\": \"call\", \"method\": \"CloseGridSheet\"}")
closed(close)
chart_holds(${_ref1} "\"/document/seriesData/2/1\": 7")
# Two values entered at once and the add-in's close at once: the second,
# held back to the close, is sent as the sheet closes and still written
# after the add-in has seen it closed.
open_first()
data_sheet(command "{\"command\": \"cell.set\", \"params\": {\"cell\": \"C3\", \"input\": \"12\"}}")
data_sheet(command "{\"command\": \"cell.set\", \"params\": {\"cell\": \"C3\", \"input\": \"13\"}}")
add_line("{\"action\": \"call\", \"method\": \"CloseGridSheet\"}")
closed(close)
chart_holds(${_ref1} "\"/document/seriesData/2/2\": 13")
# A digit typed in the very frame of the close key (one batch of input: the
# shortcut's press, the digit, its release) opens the editor first; the
# close then enters it, and the chart holds it.
open_first()
data_sheet(ui.cell.click "{\"cell\": \"C4\"}")
data_sheet(ui.frame "{}")
data_sheet(ui.key "{\"key\": \"D\", \"ctrl\": true, \"shift\": true, \"text\": \"9\"}")
closed(key)
chart_holds(${_ref1} "\"/document/seriesData/2/3\": 9")
# Another chart's data opened while a value is typed: the value goes into
# its own chart, and the other chart's cell keeps its own.
open_first()
typed(C3 8)
choose_chart(2)
chart_holds(${_ref1} "\"/document/seriesData/2/2\": 8")
chart_holds(${_ref2} "\"/document/seriesData/2/2\": 10")
# A value entered (not left in the editor) and at once another chart
# chosen: its edit reached the add-in before the switch and is still
# written into its own chart, not dropped by the switch.
data_sheet(command "{\"command\": \"cell.set\", \"params\": {\"cell\": \"B4\", \"input\": \"11\"}}")
choose_chart(1)
chart_holds(${_ref2} "\"/document/seriesData/1/3\": 11")
chart_holds(${_ref1} "\"/document/seriesData/1/3\": 5")
add_line("{\"action\": \"call\", \"method\": \"GetDataSheetState\"}")
set(_state_line ${_n})

file(WRITE left.jsonl "${_script}")
run_data_sheet_script(left.pptx left.jsonl left_out.pptx ENV ${_env})
foreach(_line IN LISTS _typed_lines)
  string(REPLACE ":" ";" _line "${_line}")
  list(GET _line 0 _at)
  list(GET _line 1 _cell)
  list(GET _line 2 _value)
  line_is(${_at} "\"edit\":{\"cell\":\"${_cell}\",[^}]*\"text\":\"${_value}\"")
endforeach()
foreach(_at IN LISTS _held)
  line_is(${_at} "\"held\":true")
endforeach()
line_is(${_state_line} "\"errors\":\\[\\]")
