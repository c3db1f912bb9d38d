# kg-ppt script with keys and in-place text editing: on the first chart of
# the chart deck (its title made visible), a double-click on the title
# begins its edit: the title's shape is selected in PowerPoint and handed
# a plain press there, so PowerPoint's caret goes under the double-click;
# a press further left on the text moves the caret there, Ctrl+A selects the
# whole title, Enter inside it is PowerPoint's own (a second paragraph),
# and Escape leaves the text, which stores it: the chart document holds
# both lines with a break, the drawing shows them. Tab walks the slide's
# shapes; Delete on a selected total label removes it, on the title (which
# cannot be deleted) it leaves the chart alone. Selecting another shape
# with nothing typed ends the edit unchanged. The overlay-state
# snapshot answers each step.
include(${CMAKE_CURRENT_LIST_DIR}/titled_chart_deck.cmake)
write_titled_chart_deck()

# The title lies at 183, 100.5 pt (124.7 x 21 pt); with its second line
# the chart is laid out anew, a total label of the first column then at
# 247, 153 pt (11 x 10.5 pt).
title_edit_opening(_opening click double_click wait)
file(WRITE edit.jsonl "${_opening}" [=[
{"action": "click", "x": 200, "y": 111, "state": true}
{"action": "key", "key": "A", "ctrl": true, "state": true}
{"action": "type", "text": "Revenue 2026", "state": true}
{"action": "key", "key": "Enter", "state": true}
{"action": "type", "text": "by region", "state": true}
{"action": "key", "key": "Escape", "state": true}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Tab", "state": true}
{"action": "key", "key": "Tab", "state": true}
{"action": "key", "key": "Tab", "shift": true, "state": true}
{"action": "key", "key": "Tab", "shift": true, "state": true}
{"action": "wait", "ms": 50}
{"action": "click", "x": 252, "y": 158, "state": true}
{"action": "key", "key": "Delete", "state": true}
{"action": "wait", "ms": 50}
{"action": "click", "x": 220, "y": 111}
{"action": "key", "key": "Delete", "state": true}
{"action": "wait", "ms": 50}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx edit.jsonl --out edited.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "edit script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")

# One reply per line, in order: start is 0, the script's lines from 1.
function(reply_of line var)
  list(GET _replies ${line} _r)
  set(${var} "${_r}" PARENT_SCOPE)
endfunction()

reply_of(4 _click)
string(JSON _kind GET "${_click}" state korvagraph_selection kind)
string(JSON _key GET "${_click}" state korvagraph_selection element_keys 0)
if(NOT _kind STREQUAL "element" OR NOT _key STREQUAL "title")
  message(FATAL_ERROR "the click selected no title: ${_click}")
endif()
# The double-click reaches PowerPoint, whose own editing puts the caret
# where it pressed, inside the title's text (40 pt into it), nothing
# selected; it stays there, put in by hand never.
reply_of(5 _begun)
string(JSON _caret GET "${_begun}" state text_edit session caret)
string(JSON _anchor GET "${_begun}" state text_edit session anchor)
string(JSON _start GET "${_begun}" state text_edit session text)
string(JSON _editing GET "${_begun}" state text_edit session editing)
string(LENGTH "${_start}" _length)
if(NOT _editing OR NOT _caret EQUAL _anchor OR _caret LESS 4 OR NOT _caret LESS _length)
  message(FATAL_ERROR "the caret is not under the double-click: ${_begun}")
endif()
set(_double_click_caret ${_caret})
reply_of(6 _waited)
string(JSON _caret GET "${_waited}" state text_edit session caret)
if(NOT _caret EQUAL _double_click_caret OR _waited MATCHES "the caret is put in by hand")
  message(FATAL_ERROR "the caret moved while the edit waited: ${_waited}")
endif()
# A press further left on the edited text reaches PowerPoint, whose caret
# goes there.
reply_of(7 _pressed)
string(JSON _caret GET "${_pressed}" state text_edit session caret)
string(JSON _anchor GET "${_pressed}" state text_edit session anchor)
if(NOT _caret EQUAL _anchor OR _caret LESS 1 OR NOT _caret LESS _double_click_caret)
  message(FATAL_ERROR "the caret is not where the press was: ${_pressed}")
endif()
reply_of(8 _all)
string(JSON _caret GET "${_all}" state text_edit session caret)
string(JSON _anchor GET "${_all}" state text_edit session anchor)
if(NOT _anchor EQUAL 0 OR NOT _caret EQUAL _length)
  message(FATAL_ERROR "Ctrl+A did not select the whole text: ${_all}")
endif()
reply_of(9 _typed)
string(JSON _text GET "${_typed}" state text_edit session text)
string(JSON _editing GET "${_typed}" state text_edit session editing)
if(NOT _text STREQUAL "Revenue 2026" OR NOT _editing)
  message(FATAL_ERROR "typing did not reach the edit: ${_typed}")
endif()
# Enter is PowerPoint's: a new paragraph, the edit goes on.
reply_of(10 _enter)
string(JSON _text GET "${_enter}" state text_edit session text)
string(JSON _commits GET "${_enter}" state text_edit ended)
if(NOT _text STREQUAL "Revenue 2026\n" OR NOT _commits EQUAL 0)
  message(FATAL_ERROR "Enter did not make a new paragraph in the running edit: ${_enter}")
endif()
reply_of(11 _second)
string(JSON _text GET "${_second}" state text_edit session text)
if(NOT _text STREQUAL "Revenue 2026\nby region")
  message(FATAL_ERROR "the second paragraph was not typed: ${_second}")
endif()
# Escape leaves the text (PowerPoint keeps the chart selected): the edit
# is stored.
reply_of(12 _escape)
string(JSON _outcome GET "${_escape}" state text_edit last outcome)
string(JSON _session TYPE "${_escape}" state text_edit session)
if(NOT _outcome STREQUAL "stored" OR NOT _session STREQUAL "NULL")
  message(FATAL_ERROR "Escape did not store the text: ${_escape}")
endif()
if(NOT _escape MATCHES "text edit: title of pptcom:[0-9a-f-]+ stored \\(1 writes; the text was left\\)")
  message(FATAL_ERROR "no store in the log: ${_escape}")
endif()
# Tab from the chart goes on to the slide's other shape (the chart leaves
# the overlay), Tab again wraps to the chart, and Shift+Tab goes back.
set(_want 0 1 0 1)
foreach(_i RANGE 3)
  math(EXPR _line "${_i} + 14")
  reply_of(${_line} _tab)
  string(JSON _n LENGTH "${_tab}" state overlay selected_charts)
  list(GET _want ${_i} _w)
  if(NOT _n EQUAL _w)
    message(FATAL_ERROR "Tab ${_i}: ${_n} charts selected, not ${_w}: ${_tab}")
  endif()
endforeach()
reply_of(19 _click)
string(JSON _key GET "${_click}" state korvagraph_selection element_keys 0)
if(NOT _key STREQUAL "totalLabel-0")
  message(FATAL_ERROR "the click selected no total label: ${_click}")
endif()
reply_of(20 _delete)
string(JSON _deleted GET "${_delete}" state overlay last_delete keys 0)
string(JSON _error TYPE "${_delete}" state overlay last_delete error)
string(JSON _selection TYPE "${_delete}" state korvagraph_selection)
if(NOT _deleted STREQUAL "totalLabel-0" OR NOT _error STREQUAL "NULL" OR NOT _selection STREQUAL "NULL")
  message(FATAL_ERROR "Delete did not delete the total label: ${_delete}")
endif()

# Delete on the title, which cannot be deleted, leaves the chart alone.
reply_of(23 _keep)
string(JSON _n LENGTH "${_keep}" state overlay selected_charts)
string(JSON _key GET "${_keep}" state korvagraph_selection element_keys 0)
if(NOT _n EQUAL 1 OR NOT _key STREQUAL "title")
  message(FATAL_ERROR "Delete on the title did more than nothing: ${_keep}")
endif()

execute_process(COMMAND ${KG_TOOL} charts edited.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _title GET "${_charts}" charts 0 document title text)
if(NOT _title STREQUAL "<font face=\"Arial\" color=\"#333333\">Revenue 2026<br>by region</font>")
  message(FATAL_ERROR "the document's title is ${_title}")
endif()
string(JSON _elements GET "${_charts}" charts 0 elements)
string(JSON _n LENGTH "${_elements}")
math(EXPR _last "${_n} - 1")
foreach(_i RANGE ${_last})
  string(JSON _key GET "${_elements}" ${_i} key)
  if(_key STREQUAL "totalLabel-0")
    message(FATAL_ERROR "the deleted total label is still drawn")
  endif()
endforeach()
# The drawing: the title's shape in the chart group shows the stored
# text, its two paragraphs.
execute_process(COMMAND ${KG_TOOL} dump edited.pptx OUTPUT_VARIABLE _dump RESULT_VARIABLE rc)
if(NOT _dump MATCHES "\"text\": *\"Revenue 2026\\\\nby region\"")
  message(FATAL_ERROR "the title's shape does not show the stored text")
endif()


# A title typed wider than the chart wraps titles (594 pt with the frame's
# margins) stops growing at that width and wraps, its height following its
# lines; a short one only grows.
title_edit_opening(_opening)
file(WRITE wrap.jsonl "${_opening}" [=[
{"action": "type", "text": "A somewhat longer title"}
{"action": "wait", "ms": 250, "state": true}
{"action": "type", "text": " that runs past the width the chart gives its title, on and on, until one line cannot hold it"}
{"action": "wait", "ms": 250, "state": true}
{"action": "key", "key": "Escape"}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx wrap.jsonl
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "wrap script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
foreach(_at 8 10)
  list(GET _replies ${_at} _reply)
  string(JSON _max GET "${_reply}" state text_edit session max_width_pt)
  string(JSON _width GET "${_reply}" state text_edit session box_pt 2)
  string(JSON _wrapped GET "${_reply}" state text_edit session wrapped)
  string(JSON _height GET "${_reply}" state text_edit session box_pt 3)
  list(APPEND _growth "${_width} ${_wrapped}")
  list(APPEND _heights "${_height}")
endforeach()
# Wrapped, the shape sizes its height to its lines.
list(GET _heights 0 _one_line)
list(GET _heights 1 _wrapped_height)
string(REGEX REPLACE "\\..*" "" _wrapped_whole "${_wrapped_height}")
string(REGEX REPLACE "\\..*" "" _one_whole "${_one_line}")
if(NOT _wrapped_whole GREATER _one_whole)
  message(FATAL_ERROR "the wrapped title keeps its height: ${_heights} pt")
endif()
list(GET _growth 0 _short)
list(GET _growth 1 _long)
if(NOT _max EQUAL 594 OR NOT _short MATCHES " OFF$" OR _short MATCHES "^594" OR NOT _long MATCHES "^594(\\.0)? ON$")
  message(FATAL_ERROR "the title's growth while typing: ${_growth} (maximum ${_max})")
endif()

# Two plain presses on the title within the double-click time and half the
# double-click rectangle (2 px) begin its edit; 10 px apart they do not.
foreach(_case "220;edit" "230;no_edit")
  list(GET _case 0 _x)
  list(GET _case 1 _want)
  file(WRITE presses.jsonl
    "{\"action\": \"slide\", \"index\": 1}\n"
    "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}\n"
    "{\"action\": \"wait\", \"ms\": 50}\n"
    "{\"action\": \"click\", \"x\": 220, \"y\": 111}\n"
    "{\"action\": \"click\", \"x\": ${_x}, \"y\": 111, \"state\": true}\n")
  execute_process(COMMAND ${KG_TOOL} script charts.pptx presses.jsonl
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
    message(FATAL_ERROR "presses script failed (${rc}):\n${out}\n${err}")
  endif()
  string(REGEX MATCH "[^\n]*\"state\":[^\n]+" _s "${out}")
  string(JSON _session TYPE "${_s}" state text_edit session)
  if((_want STREQUAL "edit" AND NOT _session STREQUAL "OBJECT") OR (_want STREQUAL "no_edit" AND NOT _session STREQUAL "NULL"))
    message(FATAL_ERROR "two presses at 220 and ${_x}: text edit ${_session}, wanted ${_want}")
  endif()
endforeach()

# PowerPoint's selection moving on to another shape after the double-click
# (its caret already in the title, nothing typed) ends the edit unchanged,
# and the document keeps its title.
file(WRITE cancel.jsonl [=[
{"action": "slide", "index": 1}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 220, "y": 111}
{"action": "double_click", "x": 220, "y": 111}
{"action": "select", "shapes": ["Caption"]}
{"action": "wait", "ms": 100, "state": true}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} charts charts.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _title_before GET "${_charts}" charts 0 document title text)
execute_process(COMMAND ${KG_TOOL} script charts.pptx cancel.jsonl --out cancelled.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "cancel script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCH "[^\n]*\"state\":[^\n]+" _s "${out}")
string(JSON _outcome GET "${_s}" state text_edit last outcome)
if(NOT _outcome STREQUAL "unchanged" OR NOT out MATCHES "unchanged \\(the text was left\\)")
  message(FATAL_ERROR "moving the selection on did not end the edit unchanged: ${_s}")
endif()
execute_process(COMMAND ${KG_TOOL} charts cancelled.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _title GET "${_charts}" charts 0 document title text)
if(NOT _title STREQUAL _title_before)
  message(FATAL_ERROR "the edit left unchanged changed the title: ${_title}")
endif()
