# kg-ppt script with the module toolbar's pop-up windows on a default
# stacked bar chart (the chart deck's, alone on its slide): the chart's "Manage
# Series" opens its table as a kit panel window, a click on the first
# series' legend box there hides its legend entry and the panel shows the
# change; Escape closes it. Then a bar segment's "Fill ▾" opens the colour
# picker window: a swatch picked by a click, then (opened again) another by
# the keys (Right, Right, Enter: the second organization colour). Each pick
# is one undo entry: an Undo takes back the keyed one alone. The snapshots
# show each pop-up's window; the saved deck holds the clicked colour and
# the hidden legend entry, and LibreOffice Impress paints the segment in
# the clicked colour.
include(${CMAKE_CURRENT_LIST_DIR}/impress_pdf.cmake)
expect_run(ARGS chart-deck charts.pptx --types stackedBar EXIT 0)
file(REMOVE panel.png picker.png popups.pdf)
file(GLOB _old popups-*.ppm)
if(_old)
  file(REMOVE ${_old})
endif()
# The first series' legend box of the panel lies at 335, 103 in the panel
# window's pixels; the bar of series 0 in column 0 at 348, 382 slide points.
file(WRITE toolbar_popups.jsonl [=[
{"action": "slide", "index": 1}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "toolbar", "control": "generalChart.seriesVisibility"}
{"action": "snapshot", "file": "panel.png", "state": true}
{"action": "window_click", "window": "KorvagraphKitPanel", "x": 335, "y": 103}
{"action": "state"}
{"action": "key", "key": "Escape"}
{"action": "wait", "ms": 50, "state": true}
{"action": "click", "x": 348, "y": 382}
{"action": "wait", "ms": 50}
{"action": "toolbar", "control": "fillAndStroke.fillColor", "choose": "#6D6D6D"}
{"action": "wait", "ms": 50, "state": true}
{"action": "toolbar", "control": "fillAndStroke.fillColor"}
{"action": "snapshot", "file": "picker.png", "state": true}
{"action": "key", "key": "Right"}
{"action": "key", "key": "Right"}
{"action": "key", "key": "Enter"}
{"action": "wait", "ms": 50, "state": true}
{"action": "undo"}
{"action": "wait", "ms": 50}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx toolbar_popups.jsonl --out popups.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "toolbar pop-up script failed (${rc}):\n${out}\n${err}")
endif()
# The replies by line number (a pop-up's lines reply before the line that
# opened it).
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
index_replies("${out}")

# The panel is a window of its own, in the snapshot, with the table's rows.
expect_json(5 "KorvagraphKitPanel" state overlay module_toolbar panel class)
expect_json(5 "Series 1" state overlay module_toolbar panel rows 0)
# A check box of the table is named by its row and its column.
expect_json(5 "Series 1: Legend" state overlay module_toolbar panel controls 4 name)
string(JSON _panel_px ERROR_VARIABLE _no_panel GET "${_reply_5}" windows_px KorvagraphKitPanel)
if(_no_panel)
  message(FATAL_ERROR "the snapshot shows no panel window:\n${_reply_5}")
endif()
# The click wrote the legend box's edit; the panel shows it at once.
expect_json(6 "KorvagraphKitPanel" window)
expect_json(7 "generalChart.seriesVisibility.legend.0" state overlay module_toolbar last_press control)
expect_json(7 "" state overlay module_toolbar last_press error)
expect_json(7 "generalChart.seriesVisibility.legend.0" state overlay module_toolbar panel controls 4 id)
expect_json(7 "OFF" state overlay module_toolbar panel controls 4 pressed)
expect_json(9 "" state overlay module_toolbar panel)

# The colour picker: a click on its swatch, then the keys.
expect_json(12 "ON" written)
expect_json(13 "#6D6D6D" state overlay module_toolbar last_press colour)
expect_json(15 "KorvagraphKitColour" state overlay module_toolbar picking class)
expect_json(15 "Organization" state overlay module_toolbar picking sections 0 title)
expect_json(15 "Standard" state overlay module_toolbar picking sections 2 title)
string(JSON _picker_px ERROR_VARIABLE _no_picker GET "${_reply_15}" windows_px KorvagraphKitColour)
if(_no_picker)
  message(FATAL_ERROR "the snapshot shows no colour picker window:\n${_reply_15}")
endif()
expect_json(14 "ON" written)
expect_json(19 "#FF4500" state overlay module_toolbar last_press colour)
expect_json(19 "" state overlay module_toolbar picking)
# Three changes, one undo entry each: the undo takes back the keyed pick.
expect_json(20 "3" undo_entries)
foreach(_png panel.png picker.png)
  if(NOT EXISTS ${CMAKE_CURRENT_BINARY_DIR}/${_png} AND NOT EXISTS ${_png})
    message(FATAL_ERROR "no snapshot ${_png}")
  endif()
endforeach()

execute_process(COMMAND ${KG_TOOL} charts popups.pptx OUTPUT_VARIABLE _after RESULT_VARIABLE rc)
string(JSON _fill GET "${_after}" charts 0 document bar series 0 overrides 0 color)
string(JSON _legend GET "${_after}" charts 0 document legend itemVisibility 0)
if(NOT _fill STREQUAL "#6D6D6D" OR NOT _legend STREQUAL "OFF")
  message(FATAL_ERROR "the saved deck holds fill ${_fill} and legend entry ${_legend}")
endif()

# Impress paints the segment in the clicked colour (its pixels in the
# rendered slide are exactly 6D 6D 6D).
impress_to_pdf(popups.pptx 1)
execute_process(COMMAND ${PDFTOPPM} -f 1 -l 1 -r 24 popups.pdf popups RESULT_VARIABLE rc)
file(GLOB _page popups-*.ppm)
if(NOT rc EQUAL 0 OR NOT _page)
  message(FATAL_ERROR "pdftoppm rendered no slide 1: exit ${rc}")
endif()
file(READ ${_page} _pixels HEX)
if(NOT _pixels MATCHES "6d6d6d6d6d6d6d6d6d")
  message(FATAL_ERROR "Impress paints no segment in #6D6D6D on slide 1")
endif()
