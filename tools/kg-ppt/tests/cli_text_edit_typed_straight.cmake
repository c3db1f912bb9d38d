# kg-ppt script: typing done straight in a chart text's slide shape, after
# its in-place edit was stored, is taken into the chart even when it ends
# in "…". The title is edited in place to "Q3 sales…"; PowerPoint then goes
# to the background, which ends the edit and stores the title, but the
# host's caret stays in the title (emptying the selection fails). Back in
# PowerPoint the user types "New " at the text's start. The slide now shows
# "New Q3 sales…", which is no cut of the stored text: the save's check of
# the chart follows it, and the saved document holds it.
expect_run(ARGS chart-deck charts.pptx EXIT 0)
execute_process(COMMAND ${KG_TOOL} charts charts.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _ref GET "${_charts}" charts 0 chart_ref)
expect_run(ARGS set charts.pptx ${_ref} title.visible=true EXIT 0)

# The title lies at 180, 100.5 pt (124.7 x 21 pt).
file(WRITE straight.jsonl [=[
{"action": "slide", "index": 1}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 220, "y": 111}
{"action": "double_click", "x": 220, "y": 111}
{"action": "wait", "ms": 400}
{"action": "key", "key": "A", "ctrl": true}
{"action": "type", "text": "Q3 sales…"}
{"action": "fault", "member": "Unselect"}
{"action": "foreground", "program": "other"}
{"action": "wait", "ms": 200, "state": true}
{"action": "foreground", "program": "host"}
{"action": "wait", "ms": 200}
{"action": "key", "key": "Home"}
{"action": "type", "text": "New ", "state": true}
{"action": "wait", "ms": 200}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx straight.jsonl --out typed.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")

list(GET _replies 11 _away)
string(JSON _outcome GET "${_away}" state text_edit last outcome)
if(NOT _outcome STREQUAL "stored")
  message(FATAL_ERROR "going to the background did not store the title: ${_away}")
endif()
# The typing reached the host's own text, no edit of the add-in's.
list(GET _replies 15 _typed)
string(JSON _session TYPE "${_typed}" state text_edit session)
string(JSON _ended GET "${_typed}" state text_edit journal ended)
if(NOT _session STREQUAL "NULL" OR NOT _ended EQUAL 1)
  message(FATAL_ERROR "the typing began another in-place edit: ${_typed}")
endif()
list(GET _replies 17 _save)
if(NOT _save MATCHES "reconcile: pptcom:[0-9a-f-]+ follows the text or format PowerPoint shows in \\[\\\\\"title\\\\\"\\]")
  message(FATAL_ERROR "the save did not follow the typed title: ${_save}")
endif()

execute_process(COMMAND ${KG_TOOL} charts typed.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _title GET "${_charts}" charts 0 document title text)
if(NOT _title MATCHES ">New Q3 sales…</font>$")
  message(FATAL_ERROR "the saved document's title is ${_title}")
endif()
