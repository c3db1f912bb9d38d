# A kg-ppt script of the "Connect AI agents" window as a user meets it, over
# a user profile of the test's own: Connect AI on the ribbon opens the
# window with every client busy; the refresh's rows arrive; Tab walks to
# Cursor's Connect and Enter presses it (the focus moves on to "Copy
# config"), a click presses Claude Desktop's Connect; Tab to Close, Shift+Tab
# back and Space copy the snippet; Escape hides the window. Both clients' files then hold the server entry and the
# connected-clients record lists them. The window is kept as a picture.
set(_root "${CMAKE_CURRENT_BINARY_DIR}/connect_ai_profile")
file(REMOVE_RECURSE "${_root}")
file(MAKE_DIRECTORY "${_root}/home/.cursor" "${_root}/local" "${_root}/roaming/Claude")
expect_run(ARGS new deck.pptx --slides 1 EXIT 0)

# Buttons by the layout in DIPs (the window stands at 96 dpi): a row's
# primary button from x 444 to 540, centred in rows 58 pixels or more high
# from y 52, so (490, 81) lies on the first row's button.
file(WRITE connect_ai.jsonl [=[
{"action": "press", "control": "kgConnectAi"}
{"action": "snapshot"}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Tab"}
{"action": "key", "key": "Tab"}
{"action": "key", "key": "Tab"}
{"action": "key", "key": "Tab"}
{"action": "key", "key": "Enter"}
{"action": "wait", "ms": 50}
{"action": "window_click", "window": "KorvagraphConnectAi", "x": 490, "y": 81}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Tab"}
{"action": "key", "key": "Tab", "shift": true}
{"action": "key", "key": "Space"}
{"action": "snapshot", "file": "connect_ai.png"}
{"action": "key", "key": "Escape"}
{"action": "snapshot"}
]=])
execute_process(COMMAND ${CMAKE_COMMAND} -E env KORVAGRAPH_EVAL=1 USERPROFILE=${_root}/home LOCALAPPDATA=${_root}/local
                        APPDATA=${_root}/roaming ${KG_TOOL} script deck.pptx connect_ai.jsonl --out connect_ai.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "the connect-AI script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
list(GET _replies 1 _press)
list(GET _replies 2 _opened)
list(GET _replies 10 _click)
list(GET _replies 17 _gone)
string(JSON _callback GET "${_press}" callback)
string(JSON _shown TYPE "${_opened}" windows_px KorvagraphConnectAi)
string(JSON _clicked GET "${_click}" window)
string(JSON _after ERROR_VARIABLE _no_windows TYPE "${_gone}" windows_px)
if(NOT _callback STREQUAL "OnConnectAi" OR NOT _shown STREQUAL "OBJECT" OR NOT _clicked STREQUAL "KorvagraphConnectAi"
   OR _no_windows STREQUAL "NOTFOUND")
  message(FATAL_ERROR "press ${_callback}, window shown ${_shown}, click on ${_clicked}, after Escape ${_after}\n${out}")
endif()
file(READ "${_root}/home/.cursor/mcp.json" _cursor)
if(NOT _cursor MATCHES "korvagraph-powerpoint")
  message(FATAL_ERROR "Cursor's file after Connect: ${_cursor}")
endif()
file(GLOB_RECURSE _claude "${_root}/roaming/Claude/*.json")
set(_claude_text "")
foreach(_f ${_claude})
  file(READ "${_f}" _t)
  string(APPEND _claude_text "${_t}")
endforeach()
if(NOT _claude_text MATCHES "korvagraph-powerpoint")
  message(FATAL_ERROR "Claude Desktop's files after the click: ${_claude} ${_claude_text}")
endif()
file(READ "${_root}/local/Korvagraph/PowerPoint add-in/connected-ai-clients.json" _record)
if(NOT _record MATCHES "cursor" OR NOT _record MATCHES "claude")
  message(FATAL_ERROR "the connected-clients record: ${_record}")
endif()
