# kg-ppt script: an in-place edit of the chart title still open when the
# script ends: PowerPoint closes and the add-in unloads, and the overlay
# going away ends the edit first (the typed title stored, as its end
# message would store it); the deck written last holds no mark of the edit.
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/titled_chart_deck.cmake)
write_titled_chart_deck()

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
{"action": "type", "text": "Typed on"}
{"action": "wait", "ms": 150}
{"action": "deck"}
]=])
run_script(charts.pptx gone.jsonl gone.pptx out)
index_replies("${out}")
if(NOT out MATCHES "KGTEXTEDIT")
  message(FATAL_ERROR "the edit put no mark on the chart:\n${out}")
endif()
# The last reply: PowerPoint quit, the add-in unloaded with the edit open.
list(GET _replies -1 _quit)
if(NOT _quit MATCHES "text edit: title of pptcom:[0-9a-f-]+ stored \\(1 writes; the overlay went away\\)")
  message(FATAL_ERROR "the overlay's going away did not store the edit: ${_quit}")
endif()
expect_no_mark_in(gone.pptx "the add-in unloaded mid-edit")
execute_process(COMMAND ${KG_TOOL} charts gone.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
string(JSON _title GET "${_charts}" charts 0 document title text)
if(NOT _title MATCHES ">Typed on</font>$")
  message(FATAL_ERROR "the stored title is ${_title}")
endif()
