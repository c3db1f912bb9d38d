# kg-ppt script: bad scripts are refused before the application starts; a
# failure injected at each step of the add-in's start-up and shut-down
# leaves the host running (the deck saved), the add-in in a defined state,
# an ERROR line in its log, and no COM object it took.
expect_run(ARGS new deck.pptx --slides 2 EXIT 0)
file(WRITE bad_action.jsonl "{\"action\": \"fly\"}\n")
expect_run(ARGS script deck.pptx bad_action.jsonl EXIT 1 STDERR "unknown_action: line 1: no action \"fly\"")
file(WRITE bad_field.jsonl "\n{\"action\": \"wait\", \"ms\": -1}\n")
expect_run(ARGS script deck.pptx bad_field.jsonl EXIT 1 STDERR "bad_line: line 2: wait \"ms\" must be a number")
# Longer than the largest chart document text a line may carry (4 MiB).
string(REPEAT "x" 4194304 _long)
file(WRITE long.jsonl "{\"action\": \"press\", \"control\": \"${_long}\"}\n")
expect_run(ARGS script deck.pptx long.jsonl EXIT 1 STDERR "line_too_long: line 1")
expect_run(ARGS script deck.pptx EXIT 2 STDERR "script needs DECK.pptx SCRIPT.jsonl")

# A settle until a state: it ends once the call's reply holds what is asked
# (at once here), else at its time with "held" false; what it waits for is
# pointed at by JSON pointers, a text that is none refused, and so is an
# "until" that asks both the automation and the data sheet, or the data
# sheet without a method.
file(WRITE until.jsonl [=[
{"action": "settle", "ms": 120000, "until": {"method": "Ping", "holds": {"/ok": true}}}
{"action": "settle", "ms": 30, "until": {"method": "Ping", "holds": {"/ok": true, "/no/such": 1}}}
{"action": "settle", "ms": 30, "until": {"method": "Ping", "holds": {"ok": true}}}
{"action": "settle", "ms": 30, "until": {"holds": {}}}
{"action": "settle", "ms": 30, "until": {"method": "Ping", "data_sheet": {"method": "ui.inspect"}, "holds": {}}}
{"action": "settle", "ms": 30, "until": {"data_sheet": {"params": {}}, "holds": {}}}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx until.jsonl --out until.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
foreach(_line IN ITEMS [=["held":true,"line":1,[^
]*"ok":true,"reply":{]=]
                       [=["held":false,"line":2,]=]
                       [=["code":"bad_line","message":"settle \\"until\\": \\"ok\\" is no JSON pointer"},"line":3,]=]
                       [=["code":"bad_line",[^
]*"line":4,]=]
                       [=["code":"bad_line",[^
]*"line":5,]=]
                       [=["code":"bad_line",[^
]*"line":6,]=])
  if(NOT out MATCHES "${_line}")
    message(FATAL_ERROR "settle until: no reply matching ${_line}:\n${out}\n${err}")
  endif()
endforeach()

# What the ribbon answers, a hidden control and a disabled one, and the
# ribbon's insert button with the type it inserts by default, and a type
# button's icon.
file(WRITE ribbon.jsonl [=[
{"action": "ask", "control": "kgSignIn", "get": "getLabel"}
{"action": "ask", "control": "kgXlLink", "get": "getLabel"}
{"action": "ask", "control": "kgXlUpdateAll", "get": "getEnabled"}
{"action": "ask", "control": "kgInsertChart", "get": "onAction"}
{"action": "press", "control": "kgSignIn"}
{"action": "press", "control": "kgXlUnlink"}
{"action": "ask", "control": "kgSettings", "get": "getImage"}
{"action": "press", "control": "kgSettings"}
{"action": "slide", "index": 3}
{"action": "press", "control": "kgInsertChart"}
{"action": "ask", "control": "kgInsertChart_donut", "get": "getImage"}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx ribbon.jsonl --out ribbon.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
drop_perf_log_lines(out)
foreach(_line IN ITEMS "\"action\":\"ask\",\"line\":1,\"log\":\\[\\],\"ok\":true,\"value\":\"Sign in\""
                       "\"line\":2,\"log\":\\[\\],\"ok\":true,\"value\":\"Link to Excel\""
                       "\"line\":3,\"log\":\\[\\],\"ok\":true,\"value\":true"
                       "\"code\":\"not_a_getter\""
                       "\"code\":\"hidden\",\"message\":\"'kgSignIn' is not shown \\(GetSignedOut\\)\""
                       "\"code\":\"disabled\""
                       "\"line\":7,\"log\":\\[\\],\"ok\":true,\"value\":\"<picture>\""
                       "\"action\":\"press\",\"callback\":\"OnSettings\",\"line\":8,\"log\":\\[\\],\"ok\":true"
                       "\"code\":\"no_slide\",\"message\":\"the presentation has 2 slides\""
                       "INFO ribbon Insert chart \\(stackedBar\\): pptcom:"
                       "\"line\":11,\"log\":\\[\\],\"ok\":true,\"value\":\"<picture>\""
                       "\"com_objects_left\":0")
  if(NOT out MATCHES "${_line}")
    message(FATAL_ERROR "kg-ppt script: no line matching ${_line}:\n${out}\n${err}")
  endif()
endforeach()
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "kg-ppt script with failed actions: exit ${rc}, expected 1")
endif()

# An undo puts back the presentation's objects as they were: the user's
# next actions act on the presentation now open, which the host reports.
file(WRITE after_undo.jsonl [=[
{"action": "call", "method": "AddSlide", "request": {"index": 3}}
{"action": "undo"}
{"action": "slide", "index": 2}
{"action": "grid", "spacing": 12}
{"action": "call", "method": "GetSelection"}
{"action": "call", "method": "ObjectModel", "request": {"action": "get", "path": "ActivePresentation.GridDistance"}}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx after_undo.jsonl --out after_undo.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
list(GET _replies 5 _shown)
list(GET _replies 6 _grid)
string(JSON _slide GET "${_shown}" reply slide_id)
string(JSON _spacing GET "${_grid}" reply value)
if(NOT rc EQUAL 0 OR NOT _slide EQUAL 257 OR NOT _spacing EQUAL 12)
  message(FATAL_ERROR "after an undo the view shows slide ${_slide} and the grid is ${_spacing} pt, not 257 and 12:\n${out}\n${err}")
endif()

# Faults, one run (one process: a switched-off area stays off) per step.
# Without its connection the add-in never restores the stored session: the
# ribbon shows a signed-out user.
file(WRITE steps.jsonl [=[
{"action": "press", "control": "kgInsertChart"}
{"action": "wait", "ms": 600}
]=])
foreach(_case IN ITEMS
    "DllGetClassObject|startup|\"code\":\"no_addin\",\"message\":\"DllGetClassObject: 0x80004005\""
    "CreateInstance|startup|\"code\":\"no_addin\",\"message\":\"CreateInstance: 0x80004005\""
    "OnConnection|startup|\"message\":\"'kgInsertChart' is not shown \\(GetSignedIn\\)\""
    "GetCustomUI|ribbon|\"host\":\\[\"GetCustomUI: 0x80004005\"\\]"
    "OnRibbonLoad|ribbon|\"line\":1,\"log\":\\[\\],\"ok\":true"
    "deferred start-up|startup|\"line\":2,\"log\":\\[\\],\"ok\":true"
    "text measurer warm-up|startup|INFO ribbon Insert chart"
    "OnDisconnection|lifecycle|\"action\":\"quit\",\"com_objects_left\":0")
  string(REPLACE "|" ";" _parts "${_case}")
  list(GET _parts 0 _step)
  list(GET _parts 1 _area)
  list(GET _parts 2 _expect)
  file(REMOVE_RECURSE home)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env KORVAGRAPH_EVAL=1 KORVAGRAPH_HOME=${CMAKE_CURRENT_BINARY_DIR}/home
                          "KORVAGRAPH_FAIL_STEP=${_step}" ${KG_TOOL} script deck.pptx steps.jsonl --out faulted.pptx
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT out MATCHES "\"action\":\"quit\"" OR NOT EXISTS faulted.pptx)
    message(FATAL_ERROR "${_step}: the host did not go on to save the deck (exit ${rc}):\n${out}\n${err}")
  endif()
  if(NOT out MATCHES "ERROR ${_step}: caught a panic \\(injected failure at ${_step}\\); ${_area} is off for this session")
    message(FATAL_ERROR "${_step}: no ERROR line for the failure:\n${out}")
  endif()
  if(NOT out MATCHES "${_expect}")
    message(FATAL_ERROR "${_step}: no line matching ${_expect}:\n${out}")
  endif()
  if(out MATCHES "\"com_objects_left\":[1-9-]")
    message(FATAL_ERROR "${_step}: COM objects left behind:\n${out}")
  endif()
  file(REMOVE faulted.pptx)
endforeach()
