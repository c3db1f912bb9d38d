# kg-ppt script: the mark an in-place edit of the chart title keeps on the
# chart's group never reaches a written deck. A save while the title is
# typed writes the deck without it, and the edit marks the chart again at
# its next look; the script then ends mid-edit, PowerPoint closes and
# the add-in unloads: the overlay going away ends the edit (the typed title
# stored) and the deck written last holds no mark. A second script closes
# the presentation mid-edit: the deck as it was closed holds none either.
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/titled_chart_deck.cmake)
write_titled_chart_deck()

# The mark in a `deck` reply ("" without one).
function(mark_of reply var)
  string(REGEX MATCH "\"KGTEXTEDIT\":\"([^\"]*)\"" _m "${reply}")
  set(${var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
# Fails when the deck file holds a mark.
function(expect_no_mark_in deck what)
  execute_process(COMMAND ${KG_TOOL} dump ${deck} OUTPUT_VARIABLE _dump RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR _dump STREQUAL "")
    message(FATAL_ERROR "${deck} could not be read (${rc})")
  endif()
  if(_dump MATCHES "KGTEXTEDIT")
    message(FATAL_ERROR "${what}: ${deck} holds the text edit's mark")
  endif()
endfunction()

title_edit_opening(_opening)
file(WRITE gone.jsonl "${_opening}" [=[
{"action": "key", "key": "A", "ctrl": true}
{"action": "type", "text": "Saved early"}
{"action": "wait", "ms": 150}
{"action": "deck"}
{"action": "save"}
{"action": "deck"}
{"action": "type", "text": " and more"}
{"action": "wait", "ms": 150}
{"action": "deck"}
]=])
run_script(charts.pptx gone.jsonl gone.pptx out)
index_replies("${out}")
mark_of("${_reply_10}" _marked)
if(_marked STREQUAL "")
  message(FATAL_ERROR "the edit put no mark on the chart: ${_reply_10}")
endif()
if(NOT _reply_11 MATCHES "stored before a save, still editing")
  message(FATAL_ERROR "the save stored nothing first: ${_reply_11}")
endif()
mark_of("${_reply_12}" _saved)
if(NOT _saved STREQUAL "")
  message(FATAL_ERROR "the deck was saved with the edit's mark: ${_reply_12}")
endif()
mark_of("${_reply_15}" _again)
if(NOT _again STREQUAL _marked)
  message(FATAL_ERROR "the edit going on did not mark the chart again as before (${_marked}): ${_reply_15}")
endif()
# The last reply: PowerPoint quit, the add-in unloaded with the edit open.
list(GET _replies -1 _quit)
if(NOT _quit MATCHES "text edit: title of pptcom:[0-9a-f-]+ stored \\(1 writes; the overlay went away\\)")
  message(FATAL_ERROR "the overlay's going away did not store the edit: ${_quit}")
endif()
expect_no_mark_in(gone.pptx "the add-in unloaded mid-edit")
execute_process(COMMAND ${KG_TOOL} charts gone.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _title GET "${_charts}" charts 0 document title text)
if(NOT _title MATCHES ">Saved early and more</font>$")
  message(FATAL_ERROR "the stored title is ${_title}")
endif()

file(WRITE closed.jsonl "${_opening}" [=[
{"action": "key", "key": "A", "ctrl": true}
{"action": "type", "text": "Closed on"}
{"action": "wait", "ms": 150}
{"action": "close"}
]=])
run_script(charts.pptx closed.jsonl closed.pptx out)
if(NOT out MATCHES "\"action\":\"close\",\"closed\":true")
  message(FATAL_ERROR "the presentation was not closed:\n${out}")
endif()
expect_no_mark_in(closed.pptx "the presentation closed mid-edit")
