# kg-ppt: the sign-in gate as a user meets it. A run that starts signed out
# (--signed-out) finds the ribbon's chart buttons hidden, the automation
# object's chart operations refused with "signed_out" (its open operations
# answer) and no overlay; a run that starts signed in (the run's test
# session) inserts and lists charts, signs out, and from then on is refused
# the same way, with the overlay gone and the ribbon showing Sign in. No
# token text reaches the replies or the log. The sign-out's revocation runs
# on a worker: its log line may come with the sign-out's reply (after
# "signed out"), with any later reply or after the last one, so the
# replies' logs are matched only up to it.
expect_run(ARGS new deck.pptx --slides 1 EXIT 0)
set(_refused "\"error\":{\"code\":\"signed_out\",\"message\":\"sign in to Korvagraph in PowerPoint first \\(the ribbon's Sign in\\)\"}")
set(_hidden "\"error\":{\"code\":\"hidden\",\"message\":\"'kgInsertChart' is not shown \\(GetSignedIn\\)\"}")

file(WRITE signed_out.jsonl [=[
{"action": "ask", "control": "kgSignIn", "get": "getLabel"}
{"action": "press", "control": "kgInsertChart"}
{"action": "call", "method": "InsertChart"}
{"action": "call", "method": "Ping"}
{"action": "call", "method": "GetAuthState"}
{"action": "state"}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx signed_out.jsonl --out signed_out.pptx --signed-out
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
drop_perf_log_lines(out)
foreach(_line IN ITEMS "\"line\":1,\"log\":\\[\\],\"ok\":true,\"value\":\"Sign in\""
                       "${_hidden},\"line\":2"
                       "${_refused},\"line\":3,\"log\":\\[\"WARN InsertChart failed: sign in to Korvagraph in PowerPoint first \\(the ribbon's Sign in\\) \\(signed_out\\)\"\\]"
                       "\"line\":4,\"log\":\\[\\],\"ok\":true,\"reply\":{\"addin\":\"kg_ppt_addin\""
                       "\"line\":5,\"log\":\\[\\],\"ok\":true,\"reply\":{\"backend\":\"https://127.0.0.1:[0-9]+\",[^}]*\"error\":\"\",[^}]*\"state\":\"signed_out\"}"
                       "\"line\":6,[^\n]*\"overlay\":{\"installed\":false"
                       "\"com_objects_left\":0")
  if(NOT out MATCHES "${_line}")
    message(FATAL_ERROR "kg-ppt script --signed-out: no line matching ${_line}:\n${out}\n${err}")
  endif()
endforeach()
if(out MATCHES "overlay installed")
  message(FATAL_ERROR "kg-ppt script --signed-out: the overlay was installed:\n${out}")
endif()

file(WRITE signed_in.jsonl [=[
{"action": "call", "method": "GetAuthState"}
{"action": "press", "control": "kgInsertChart"}
{"action": "call", "method": "ListCharts"}
{"action": "call", "method": "SignOut"}
{"action": "wait", "ms": 10}
{"action": "state"}
{"action": "call", "method": "ListCharts"}
{"action": "press", "control": "kgInsertChart"}
{"action": "ask", "control": "kgSignIn", "get": "getLabel"}
{"action": "wait", "ms": 10}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx signed_in.jsonl --out signed_in.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
drop_perf_log_lines(out)
foreach(_line IN ITEMS "\"action\":\"start\",[^\n]*\"INFO overlay installed\""
                       "\"line\":1,\"log\":\\[\\],\"ok\":true,\"reply\":{[^}]*\"email\":\"test.user@example.com\",[^}]*\"name\":\"Test User\",[^}]*\"state\":\"signed_in\"}"
                       "\"line\":2,\"log\":\\[[^]]*INFO ribbon Insert chart \\(stackedBar\\): pptcom:"
                       "\"line\":3,\"log\":\\[\\],\"ok\":true,\"reply\":{\"charts\":\\[{[^]]*\"chart_type\":\"stackedBar\""
                       "\"line\":4,\"log\":\\[\"INFO signed out\"[^]]*\\],\"ok\":true,\"reply\":{[^}]*\"state\":\"signed_out\"}"
                       "\"line\":6,[^\n]*\"overlay\":{\"installed\":false"
                       "${_refused},\"line\":7"
                       "${_hidden},\"line\":8"
                       "\"line\":9,\"log\":\\[[^]]*\\],\"ok\":true,\"value\":\"Sign in\""
                       "\"com_objects_left\":0")
  if(NOT out MATCHES "${_line}")
    message(FATAL_ERROR "kg-ppt script: no line matching ${_line}:\n${out}\n${err}")
  endif()
endforeach()
if(out MATCHES "kg-ppt-test-session")
  message(FATAL_ERROR "kg-ppt script: the session's token was shown:\n${out}")
endif()
