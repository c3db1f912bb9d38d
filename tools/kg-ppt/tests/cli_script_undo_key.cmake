# Ctrl+Z as a script's plain key is the host's Undo, as the undo action:
# a slide the caller added is taken back by the key, and the undo action
# after it finds nothing left to undo.
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
expect_run(ARGS new deck.pptx --slides 1 EXIT 0)
file(WRITE keyed.jsonl [=[
{"action": "call", "method": "AddSlide", "request": {"index": 2}}
{"action": "call", "method": "ObjectModel", "request": {"action": "get", "path": "ActivePresentation.Slides.Count"}}
{"action": "key", "key": "Z", "ctrl": true}
{"action": "call", "method": "ObjectModel", "request": {"action": "get", "path": "ActivePresentation.Slides.Count"}}
{"action": "undo"}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx keyed.jsonl --out keyed.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script failed (${rc}):\n${out}\n${err}")
endif()
output_reply(2 added)
output_reply(4 keyed)
string(JSON before GET "${added}" reply value)
string(JSON after GET "${keyed}" reply value)
if(NOT before EQUAL 2 OR NOT after EQUAL 1)
  message(FATAL_ERROR "Ctrl+Z did not take the added slide back (${before} slides, then ${after}):\n${out}")
endif()
output_reply(5 undone)
string(JSON left GET "${undone}" undone)
if(left)
  message(FATAL_ERROR "the undo after Ctrl+Z still found an entry:\n${undone}")
endif()
