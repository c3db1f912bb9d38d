# kg-ppt script driving the element toolbar from the keyboard: with the
# chart's title selected, F6 gives the toolbar a focus ring on its first
# control; Tab walks right over the enabled controls (the size shown
# between A- and A+ and the greyed-out style buttons take no focus),
# Shift+Tab from the first wraps to the last;
# Enter on "A+" makes the title larger (one change) and keeps the ring there;
# Escape ends the mode. F6 with Shift held stays PowerPoint's. The ring is
# kept as a picture. A second script walks a list control from the keyboard,
# a third the chart's series table by rows.
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,600,337.5 EXIT 0)
execute_process(COMMAND ${KG_TOOL} charts deck.pptx OUTPUT_VARIABLE charts)
string(JSON ref GET "${charts}" charts 0 chart_ref)
expect_run(ARGS set deck.pptx ${ref} title.visible=true EXIT 0)

file(WRITE keys.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 150, "y": 60}
{"action": "wait", "ms": 600}
{"action": "key", "key": "F6", "shift": true}
{"action": "state"}
{"action": "key", "key": "F6"}
{"action": "state"}
{"action": "key", "key": "Tab", "shift": true}
{"action": "state"}
{"action": "key", "key": "Tab"}
{"action": "key", "key": "Tab"}
{"action": "key", "key": "Tab"}
{"action": "state"}
{"action": "snapshot", "file": "toolbar-ring.png"}
{"action": "key", "key": "Enter"}
{"action": "wait", "ms": 50}
{"action": "state"}
{"action": "key", "key": "Escape"}
{"action": "wait", "ms": 50}
{"action": "state"}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx keys.jsonl --out keyed.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS toolbar-ring.png)
  message(FATAL_ERROR "the toolbar key script failed (${rc}):\n${out}\n${err}")
endif()
# The state reports the toolbar twice (the add-in's and the overlay's
# view): every other record.
string(REGEX MATCHALL "\"keyboard_focus\":(null|\"[^\"]*\")" all_focus "${out}")
set(focus "")
list(LENGTH all_focus n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 2)
  list(GET all_focus ${i} f)
  list(APPEND focus "${f}")
endforeach()
set(want_focus "\"keyboard_focus\":null" "\"keyboard_focus\":\"wysiwyg.fontFamily\""
               "\"keyboard_focus\":\"lineLimit.maxLines\"" "\"keyboard_focus\":\"wysiwyg.fontSize.up\""
               "\"keyboard_focus\":\"wysiwyg.fontSize.up\"" "\"keyboard_focus\":null")
if(NOT focus STREQUAL want_focus)
  message(FATAL_ERROR "the focus walked ${focus}, not ${want_focus}:\n${out}")
endif()
string(REGEX MATCHALL "\"focus_end\":\"[^\"]*\"" ends "${out}")
list(GET ends -1 last_end)
if(NOT last_end STREQUAL "\"focus_end\":\"key\"")
  message(FATAL_ERROR "Escape did not end the keyboard mode (${ends})")
endif()
if(NOT out MATCHES "\"last_press\":{\"at_ms\":[0-9.]+,\"chart_ref\":\"[^\"]+\",\"command\":\"[A-Za-z]+\",\"control\":\"wysiwyg.fontSize.up\",\"error\":null,\"id\":\"wysiwyg.fontSize.up\",\"kind\":\"element\",\"option\":null,\"path\":\"[^\"]*\",\"value\":[^\n]*,\"write_ms\":[0-9.]+,\"writes\":[1-9]")
  message(FATAL_ERROR "Enter on A+ wrote nothing:\n${out}")
endif()
execute_process(COMMAND ${KG_TOOL} charts deck.pptx OUTPUT_VARIABLE before)
execute_process(COMMAND ${KG_TOOL} charts keyed.pptx OUTPUT_VARIABLE after)
string(JSON title_before GET "${before}" charts 0 document title)
string(JSON title_after GET "${after}" charts 0 document title)
if(title_before STREQUAL title_after)
  message(FATAL_ERROR "the saved title is unchanged: ${title_after}")
endif()

# A list control in keyboard mode: Enter opens the title's font list, Down
# twice walks it from the current font to the third (Cambria), Enter
# chooses it (one change, the ring stays on the list's control); Enter opens
# the list again and Escape closes it with the mode still running; a second
# Escape ends the mode. The saved title is in Cambria.
file(WRITE list_keys.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 150, "y": 60}
{"action": "wait", "ms": 600}
{"action": "key", "key": "F6"}
{"action": "key", "key": "Enter"}
{"action": "key", "key": "Down"}
{"action": "key", "key": "Down"}
{"action": "state"}
{"action": "key", "key": "Enter"}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Enter"}
{"action": "key", "key": "Escape"}
{"action": "state"}
{"action": "key", "key": "Escape"}
{"action": "state"}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx list_keys.jsonl --out list_keyed.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the list key script failed (${rc}):\n${out}\n${err}")
endif()
if(NOT out MATCHES "\"choice\":{\"control\":\"wysiwyg.fontFamily\",\"highlighted\":2,")
  message(FATAL_ERROR "Down twice did not walk the open font list to its third font:\n${out}")
endif()
# The state after Escape on the reopened list (script line 14).
first_line_holding(after_list "${out}" "\"line\":14,")
if(NOT after_list MATCHES "\"choice\":null,"
   OR NOT after_list MATCHES "\"focus_end\":\"\",[^\n]*\"keyboard_focus\":\"wysiwyg.fontFamily\""
   OR NOT after_list MATCHES "\"chosen\":null,\"control\":\"wysiwyg.fontFamily\",\"id\":\"wysiwyg.fontFamily\",\"kind\":\"element\",")
  message(FATAL_ERROR "Enter did not choose Cambria, or Escape on the list ended the mode:\n${after_list}")
endif()
string(REGEX MATCHALL "\"focus_end\":\"[^\"]*\"" ends "${out}")
list(GET ends -1 last_end)
if(NOT last_end STREQUAL "\"focus_end\":\"key\"")
  message(FATAL_ERROR "the second Escape did not end the keyboard mode (${ends})")
endif()
execute_process(COMMAND ${KG_TOOL} charts list_keyed.pptx OUTPUT_VARIABLE listed)
string(JSON font GET "${listed}" charts 0 document title fontFamily)
if(NOT font STREQUAL "Cambria")
  message(FATAL_ERROR "the saved title's font is ${font}")
endif()

# The chart's "Manage Series" table from the keys: a click on the bare plot
# gives the chart's toolbar, its table opens as a panel; Down focuses the
# first control, Tab the next (series 1's Line), Down the control below it
# (series 2's Line: the row below, not the next control of the row), Up the
# one above again. A screen reader reads the panel's controls, the focused
# one marked.
file(WRITE table_keys.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 345, "y": 100}
{"action": "wait", "ms": 50}
{"action": "toolbar", "control": "generalChart.seriesVisibility"}
{"action": "key", "key": "Down"}
{"action": "key", "key": "Tab"}
{"action": "key", "key": "Down", "state": true}
{"action": "key", "key": "Up", "state": true}
{"action": "snapshot"}
{"action": "key", "key": "Escape"}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx table_keys.jsonl
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the table key script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
set(walked "")
foreach(line 8 9)
  reply_of(${line} _r)
  string(JSON _focus GET "${_r}" state overlay module_toolbar panel focus)
  string(JSON _id GET "${_r}" state overlay module_toolbar panel controls ${_focus} id)
  list(APPEND walked "${_id}")
endforeach()
if(NOT walked STREQUAL "generalChart.seriesVisibility.type.1.line;generalChart.seriesVisibility.type.0.line")
  message(FATAL_ERROR "Down and Up in the table walked to ${walked}:\n${out}")
endif()
reply_of(10 _seen)
string(JSON _read GET "${_seen}" ui_automation KorvagraphKitPanel elements ${_focus} name)
string(JSON _focused GET "${_seen}" ui_automation KorvagraphKitPanel elements ${_focus} focused)
if(NOT _read STREQUAL "Series 1: Line" OR NOT _focused)
  message(FATAL_ERROR "a screen reader reads the focused table control as ${_read} (${_focused}):\n${_seen}")
endif()
