# kg-ppt script with the text format bar of an in-place edit: on the first
# chart of the chart deck (its title made visible) a double-click on the
# title opens the edit with its bar above the text (the module toolbar
# steps aside); presses on Bold, the red swatch and centre alignment show
# as active buttons and are stored with the typed text when Escape leaves
# the text, the red replacing the colour the title's markup carried
# inline. A press on the bar keeps the edit going. Ctrl+A selects the
# title's text before typing replaces it. The edited box glows in the
# accent colour.
include(${CMAKE_CURRENT_LIST_DIR}/titled_chart_deck.cmake)
write_titled_chart_deck()

# The title's edit opened by a double-click on it.
title_edit_opening(_edit_title double_click)
file(WRITE bar.jsonl "${_edit_title}" [=[
{"action": "format_bar", "button": "Bold"}
{"action": "format_bar", "button": "Colour(12582912)"}
{"action": "format_bar", "button": "Align(2)", "state": true}
{"action": "snapshot", "file": "format_bar.png", "colours_at": [[300, 125.5], [179, 111], [300, 130.5]]}
{"action": "key", "key": "A", "ctrl": true}
{"action": "type", "text": "Bold red title"}
{"action": "key", "key": "Escape", "state": true}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx bar.jsonl --out edited.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "format bar script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")

# The bar while the edit runs: thirteen buttons, the module toolbar hidden.
list(GET _replies 5 _begun)
string(JSON _n LENGTH "${_begun}" state text_edit toolbar)
string(JSON _shown GET "${_begun}" state overlay module_toolbar show)
if(NOT _n EQUAL 13 OR _shown)
  message(FATAL_ERROR "the edit shows no format bar of its own: ${_begun}")
endif()
# Each press reached the overlay's bar and the edit goes on.
foreach(_line 7 8 9)
  list(GET _replies ${_line} _press)
  string(JSON _window GET "${_press}" window)
  if(NOT _window STREQUAL "KorvagraphOverlay")
    message(FATAL_ERROR "the press went to ${_window}: ${_press}")
  endif()
endforeach()
list(GET _replies 9 _pressed)
string(JSON _session TYPE "${_pressed}" state text_edit session)
string(JSON _changes LENGTH "${_pressed}" state text_edit session style_changes)
if(NOT _session STREQUAL "OBJECT" OR NOT _changes EQUAL 3)
  message(FATAL_ERROR "the presses did not reach the edit: ${_pressed}")
endif()
set(_active "")
string(JSON _n LENGTH "${_pressed}" state text_edit toolbar)
math(EXPR _last "${_n} - 1")
foreach(_i RANGE ${_last})
  string(JSON _on GET "${_pressed}" state text_edit toolbar ${_i} active)
  if(_on)
    string(JSON _name GET "${_pressed}" state text_edit toolbar ${_i} button)
    list(APPEND _active "${_name}")
  endif()
endforeach()
if(NOT _active STREQUAL "Bold;Colour(12582912);Align(2)")
  message(FATAL_ERROR "active buttons: ${_active}")
endif()
# The edited box glows: 4 pt outside its bottom and left edges (the title's
# box is 183, 100.5 pt, 154 x 21 pt; one slide point is one pixel here) the
# screen is tinted with the accent, 9 pt out it is the white slide again.
list(GET _replies 10 _shot)
string(JSON _below GET "${_shot}" colours 0)
string(JSON _left GET "${_shot}" colours 1)
string(JSON _clear GET "${_shot}" colours 2)
foreach(_c "${_below}" "${_left}")
  if(NOT _c MATCHES "^#[D-E][0-9A-F][D-F][0-9A-F]FF$")
    message(FATAL_ERROR "no glow beside the edited box (${_below}, ${_left}): ${_shot}")
  endif()
endforeach()
if(NOT _clear STREQUAL "#FFFFFF")
  message(FATAL_ERROR "the glow reaches 9 pt out (${_clear}): ${_shot}")
endif()
list(GET _replies 13 _escape)
if(NOT _escape MATCHES "title of pptcom:[0-9a-f-]+ stored \\(4 writes; the text was left\\)")
  message(FATAL_ERROR "leaving the text did not store it and its styles: ${_escape}")
endif()

execute_process(COMMAND ${KG_TOOL} charts edited.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
foreach(_pair "text;<font face=\"Arial\">Bold red title</font>" "fontWeight;bold" "fontColor;#C00000" "textAlign;center")
  list(GET _pair 0 _key)
  list(GET _pair 1 _want)
  string(JSON _got GET "${_charts}" charts 0 document title ${_key})
  if(NOT _got STREQUAL _want)
    message(FATAL_ERROR "the title's ${_key} is ${_got}, not ${_want}")
  endif()
endforeach()

# A chart text that PowerPoint shows formatted in part when its edit ends
# (here the first three letters of the title made bold meanwhile) is given
# one format again, the chart's, and the chart is drawn anew.
file(WRITE mixed.jsonl "${_edit_title}" [=[
{"action": "call", "method": "ObjectModel", "request": {"action": "set", "path": "ActivePresentation.Slides(1).Shapes(\"Korvagraph chart\").GroupItems(\"title\").TextFrame.TextRange.Characters(1,3).Font.Bold", "value": -1}}
{"action": "call", "method": "ObjectModel", "request": {"path": "ActivePresentation.Slides(1).Shapes(\"Korvagraph chart\").GroupItems(\"title\").TextFrame.TextRange.Font.Bold"}}
{"action": "key", "key": "Escape"}
{"action": "wait", "ms": 300}
{"action": "call", "method": "ObjectModel", "request": {"path": "ActivePresentation.Slides(1).Shapes(\"Korvagraph chart\").GroupItems(\"title\").TextFrame.TextRange.Font.Bold"}}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx mixed.jsonl RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "mixed format script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
list(GET _replies 8 _mixed)
string(JSON _bold GET "${_mixed}" reply value)
list(GET _replies 9 _ended)
list(GET _replies 11 _after)
string(JSON _bold_after GET "${_after}" reply value)
if(NOT _bold EQUAL -2 OR NOT _bold_after EQUAL 0
   OR NOT _ended MATCHES "INFO text format: formatted in part, not kept: title \\(bold\\)"
   OR NOT _ended MATCHES "drawn after the edit \\([0-9]+ writes; its formatting changed\\)")
  message(FATAL_ERROR "the title formatted in part was not given one format (bold ${_bold}, then ${_bold_after}):\n${_ended}")
endif()

# A format bar command the user takes back with Ctrl+Z in the text leaves
# the edit's style changes: the centring stays, the Bold taken back is not
# stored, so the stored title shows what PowerPoint shows.
execute_process(COMMAND ${KG_TOOL} charts charts.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _weight_before ERROR_VARIABLE _none GET "${_charts}" charts 0 document title fontWeight)
if(_weight_before STREQUAL "bold")
  message(FATAL_ERROR "the deck's title is bold already: ${_charts}")
endif()
file(WRITE undo.jsonl "${_edit_title}" [=[
{"action": "format_bar", "button": "Align(2)"}
{"action": "format_bar", "button": "Bold"}
{"action": "key", "key": "Z", "ctrl": true}
{"action": "wait", "ms": 300, "state": true}
{"action": "call", "method": "ObjectModel", "request": {"path": "ActivePresentation.Slides(1).Shapes(\"Korvagraph chart\").GroupItems(\"title\").TextFrame.TextRange.Font.Bold"}}
{"action": "key", "key": "Escape"}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx undo.jsonl --out undone.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "format bar undo script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
list(GET _replies 10 _waited)
list(GET _replies 11 _shown)
string(JSON _bold GET "${_shown}" reply value)
string(JSON _changes LENGTH "${_waited}" state text_edit session style_changes)
string(JSON _kept GET "${_waited}" state text_edit session style_changes 0 property)
if(NOT _bold EQUAL 0 OR NOT _changes EQUAL 1 OR NOT _kept STREQUAL "textAlign"
   OR NOT _waited MATCHES "toolbar change taken back \\(fontWeight = ")
  message(FATAL_ERROR "Ctrl+Z did not take the Bold out of the edit's style changes (bold ${_bold}):\n${_waited}")
endif()
execute_process(COMMAND ${KG_TOOL} charts undone.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _align GET "${_charts}" charts 0 document title textAlign)
string(JSON _weight ERROR_VARIABLE _none GET "${_charts}" charts 0 document title fontWeight)
if(NOT _align STREQUAL "center" OR NOT _weight STREQUAL _weight_before)
  message(FATAL_ERROR "the stored title is ${_weight} (before: ${_weight_before}), aligned ${_align}")
endif()
