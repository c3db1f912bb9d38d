# kg-ppt script: a save while the chart title is edited in place stores the
# typed text in the chart document before the file is written, and the
# edit goes on (the host tells the add-in through its application events);
# the edit then goes on and Escape, leaving the text, stores the whole of
# it. A second script switches to another program while typing: the edit
# ends and the typed title is stored. A third types straight into the
# title's slide shape after such an end (the host's caret stays in it when
# emptying the selection fails): typing that ends in "…" but is no cut of
# the stored title is still taken into the chart by the save's check.
# A fourth closes the presentation while the typed title cannot be stored:
# the user's No goes back to the text (the close is refused), Yes closes
# without it.
include(${CMAKE_CURRENT_LIST_DIR}/titled_chart_deck.cmake)
write_titled_chart_deck()

# The title lies at 183, 100.5 pt (124.7 x 21 pt); each script begins
# its in-place edit with a double-click and selects the whole title.
title_edit_opening(_edit_title)
string(APPEND _edit_title [=[
{"action": "key", "key": "A", "ctrl": true}
]=])
file(WRITE checkpoint.jsonl "${_edit_title}" [=[
{"action": "type", "text": "Saved early"}
{"action": "save", "state": true}
{"action": "type", "text": " and more", "state": true}
{"action": "key", "key": "Escape", "state": true}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx checkpoint.jsonl --out saved.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "checkpoint script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")

list(GET _replies 9 _save)
if(NOT _save MATCHES "text edit: title of pptcom:[0-9a-f-]+ stored before a save, still editing")
  message(FATAL_ERROR "the save stored nothing first: ${_save}")
endif()
string(JSON _editing GET "${_save}" state text_edit session editing)
string(JSON _text GET "${_save}" state text_edit session text)
if(NOT _editing OR NOT _text STREQUAL "Saved early")
  message(FATAL_ERROR "the edit did not go on after the save: ${_save}")
endif()
list(GET _replies 10 _more)
string(JSON _text GET "${_more}" state text_edit session text)
if(NOT _text STREQUAL "Saved early and more")
  message(FATAL_ERROR "typing after the save did not reach the edit: ${_more}")
endif()
list(GET _replies 11 _escape)
string(JSON _outcome GET "${_escape}" state text_edit last outcome)
if(NOT _outcome STREQUAL "stored" OR NOT _escape MATCHES "stored \\(1 writes; the text was left\\)")
  message(FATAL_ERROR "leaving the text with Escape did not store it: ${_escape}")
endif()

execute_process(COMMAND ${KG_TOOL} charts saved.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _title GET "${_charts}" charts 0 document title text)
if(NOT _title MATCHES ">Saved early and more</font>$")
  message(FATAL_ERROR "the saved document's title is ${_title}")
endif()

file(WRITE away.jsonl "${_edit_title}" [=[
{"action": "type", "text": "Typed, then away"}
{"action": "foreground", "program": "other"}
{"action": "wait", "ms": 250, "state": true}
{"action": "foreground", "program": "host"}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx away.jsonl --out away.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "background script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
list(GET _replies 10 _away)
string(JSON _outcome GET "${_away}" state text_edit last outcome)
string(JSON _session TYPE "${_away}" state text_edit session)
if(NOT _outcome STREQUAL "stored" OR NOT _session STREQUAL "NULL"
   OR NOT _away MATCHES "PowerPoint went to the background")
  message(FATAL_ERROR "switching away did not end the edit: ${_away}")
endif()
execute_process(COMMAND ${KG_TOOL} charts away.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _title GET "${_charts}" charts 0 document title text)
if(NOT _title MATCHES ">Typed, then away</font>$")
  message(FATAL_ERROR "the document's title after switching away is ${_title}")
endif()

# The title stored as "Q3 sales…" when PowerPoint went to the background;
# back in it, "New " is typed at the start of the host's own text.
file(WRITE straight.jsonl "${_edit_title}" [=[
{"action": "type", "text": "Q3 sales…"}
{"action": "fault", "member": "Unselect"}
{"action": "foreground", "program": "other"}
{"action": "wait", "ms": 200}
{"action": "foreground", "program": "host"}
{"action": "wait", "ms": 200}
{"action": "key", "key": "Home"}
{"action": "type", "text": "New ", "state": true}
{"action": "wait", "ms": 200}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx straight.jsonl --out straight.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "straight typing script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
# The typing reached the host's own text, no new in-place edit.
list(GET _replies 15 _typed)
string(JSON _session TYPE "${_typed}" state text_edit session)
string(JSON _ended GET "${_typed}" state text_edit journal ended)
string(JSON _outcome GET "${_typed}" state text_edit last outcome)
if(NOT _session STREQUAL "NULL" OR NOT _ended EQUAL 1 OR NOT _outcome STREQUAL "stored")
  message(FATAL_ERROR "the typing was no straight typing after a stored edit: ${_typed}")
endif()
list(GET _replies 17 _save)
if(NOT _save MATCHES "reconcile: pptcom:[0-9a-f-]+ follows the text or format PowerPoint shows in \\[\\\\\"title\\\\\"\\]")
  message(FATAL_ERROR "the save did not follow the typed title: ${_save}")
endif()
execute_process(COMMAND ${KG_TOOL} charts straight.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _title GET "${_charts}" charts 0 document title text)
if(NOT _title MATCHES ">New Q3 sales…</font>$")
  message(FATAL_ERROR "the saved document's title is ${_title}")
endif()

# The host refuses the close's one write of the document; the box asks.
set(_close_refused [=[
{"action": "type", "text": "Kept"}
{"action": "fault", "member": "Add", "object": "Tags", "times": 1}
]=])
file(WRITE back.jsonl "${_edit_title}" "${_close_refused}" [=[
{"action": "answer", "button": "no"}
{"action": "close", "state": true}
{"action": "key", "key": "Escape", "state": true}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx back.jsonl --out back.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "going back to the text failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
list(GET _replies 11 _close)
string(JSON _closed GET "${_close}" closed)
string(JSON _box GET "${_close}" message_boxes 0 text)
string(JSON _editing GET "${_close}" state text_edit session editing)
if(_closed OR NOT _editing OR NOT _box MATCHES "Close the presentation anyway\\? Choose No to go back to the text\\.$")
  message(FATAL_ERROR "No did not keep the presentation and the edit: ${_close}")
endif()
list(GET _replies 12 _escape)
string(JSON _outcome GET "${_escape}" state text_edit last outcome)
if(NOT _outcome STREQUAL "stored")
  message(FATAL_ERROR "the edit gone back to did not store its text: ${_escape}")
endif()
execute_process(COMMAND ${KG_TOOL} charts back.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _title GET "${_charts}" charts 0 document title text)
if(NOT _title MATCHES ">Kept</font>$")
  message(FATAL_ERROR "the document's title after going back to the text is ${_title}")
endif()

# Yes closes: the lines after it find no presentation (the run fails).
file(WRITE closed.jsonl "${_edit_title}" "${_close_refused}" [=[
{"action": "answer", "button": "yes"}
{"action": "close"}
{"action": "select", "shapes": []}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx closed.jsonl --out closed.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
list(GET _replies 11 _close)
list(GET _replies 12 _after)
string(JSON _closed GET "${_close}" closed)
string(JSON _code GET "${_after}" error code)
if(NOT rc EQUAL 1 OR NOT _closed OR NOT _code STREQUAL "no_presentation")
  message(FATAL_ERROR "Yes did not close the presentation (${rc}):\n${out}\n${err}")
endif()
