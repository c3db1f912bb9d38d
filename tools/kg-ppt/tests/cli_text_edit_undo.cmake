# kg-ppt script: Ctrl+Z while a chart title is typed in place is
# PowerPoint's own Undo inside the text: each press takes the last run of
# typing back (the text and the caret or selection as they were before
# it), the edit goes on, and typing after it goes into the same edit. The
# text left at the end is what the chart's document stores.
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/titled_chart_deck.cmake)
write_titled_chart_deck()

title_edit_opening(_opening wait)
file(WRITE undo.jsonl "${_opening}" [=[
{"action": "key", "key": "A", "ctrl": true}
{"action": "type", "text": "Revenue"}
{"action": "key", "key": "Left"}
{"action": "type", "text": "XY", "state": true}
{"action": "key", "key": "Z", "ctrl": true, "state": true}
{"action": "wait", "ms": 300, "state": true}
{"action": "type", "text": "Q", "state": true}
{"action": "key", "key": "Z", "ctrl": true, "state": true}
{"action": "key", "key": "Z", "ctrl": true, "state": true}
{"action": "type", "text": "Undone twice", "state": true}
{"action": "key", "key": "Escape", "state": true}
{"action": "wait", "ms": 50}
]=] "{\"action\": \"call\", \"method\": \"GetChartDocument\", \"request\": {\"chart_ref\": \"${_ref}\"}}\n")
run_script(charts.pptx undo.jsonl undone.pptx out)
# ";" (the store's log line has one) would split CMake's list: read ",".
# (Not through index_replies: a macro's argument would take the replies'
# escapes for its own.)
string(REPLACE ";" "," out "${out}")
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
foreach(_reply IN LISTS _replies)
  string(JSON _line GET "${_reply}" line)
  set(_reply_${_line} "${_reply}")
endforeach()

# The title's text as the edit started (the whole of it then selected).
expect_json(6 ON state text_edit session editing)
string(JSON _start GET "${_reply_6}" state text_edit session text)
string(LENGTH "${_start}" _start_length)

# Line by line: the text in the edit, its selection (anchor, caret), and
# whether the edit still runs, nothing ended.
foreach(_row IN ITEMS "10|RevenuXYe|8|8" "11|Revenue|6|6" "12|Revenue|6|6" "13|RevenuQe|7|7"
                      "14|Revenue|6|6" "15|${_start}|0|${_start_length}" "16|Undone twice|12|12")
  string(REPLACE "|" ";" _f "${_row}")
  list(GET _f 0 _line)
  list(GET _f 1 _text)
  list(GET _f 2 _anchor)
  list(GET _f 3 _caret)
  expect_json(${_line} "${_text}" state text_edit session text)
  expect_json(${_line} ${_anchor} state text_edit session anchor)
  expect_json(${_line} ${_caret} state text_edit session caret)
  expect_json(${_line} ON state text_edit session editing)
  expect_json(${_line} 0 state text_edit ended)
endforeach()

# Leaving the text stores what the undos and the typing left.
expect_json(17 stored state text_edit last outcome)
string(JSON _title GET "${_reply_19}" reply document title text)
string(REGEX REPLACE "<[^>]*>" "" _title "${_title}")
if(NOT _title STREQUAL "Undone twice")
  message(FATAL_ERROR "the chart stores the title '${_title}', not 'Undone twice':\n${_reply_19}")
endif()

# A press on the format bar's Bold between two runs of typing is an undo
# entry of its own, as in PowerPoint: the first Ctrl+Z takes back only the
# typing after it, the second the bold alone, the third the typing before.
title_edit_opening(_opening wait)
file(WRITE bold.jsonl "${_opening}" [=[
{"action": "key", "key": "A", "ctrl": true}
{"action": "type", "text": "Revenue"}
{"action": "format_bar", "button": "Bold"}
{"action": "type", "text": "!", "state": true}
{"action": "key", "key": "Z", "ctrl": true, "state": true}
{"action": "key", "key": "Z", "ctrl": true, "state": true}
{"action": "key", "key": "Z", "ctrl": true, "state": true}
{"action": "key", "key": "Escape"}
]=])
run_script(charts.pptx bold.jsonl bold.pptx out)
string(REPLACE ";" "," out "${out}")
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
foreach(_reply IN LISTS _replies)
  string(JSON _line GET "${_reply}" line)
  set(_reply_${_line} "${_reply}")
endforeach()
foreach(_row IN ITEMS "10|Revenue!" "11|Revenue" "12|Revenue" "13|${_start}")
  string(REPLACE "|" ";" _f "${_row}")
  list(GET _f 0 _line)
  list(GET _f 1 _text)
  expect_json(${_line} "${_text}" state text_edit session text)
  expect_json(${_line} ON state text_edit session editing)
endforeach()

# After the edit: the title's box grows while the user types (word wrap
# off), in the typing's own undo entry, so the host's Undo after the edit
# gives the slide back as it was before it, box and word wrap too. An edit
# that changes nothing leaves the slide and the undo entries as they were.
# (The decks' documents hold semicolons: the replies are read one by one.)
function(slides_of line var)
  output_reply(${line} _r)
  string(JSON _slides GET "${_r}" deck presentations 0 slides)
  string(JSON _entries GET "${_r}" deck undoEntries)
  set(${var} "${_slides}" PARENT_SCOPE)
  set(${var}_entries "${_entries}" PARENT_SCOPE)
endfunction()
title_edit_opening(_opening)
file(WRITE grown.jsonl "{\"action\": \"deck\"}\n${_opening}" [=[
{"action": "key", "key": "End"}
{"action": "type", "text": " and a much longer title"}
{"action": "wait", "ms": 300, "state": true}
{"action": "key", "key": "Escape"}
{"action": "wait", "ms": 300}
{"action": "undo"}
{"action": "deck"}
]=])
run_script(charts.pptx grown.jsonl grown.pptx out)
output_reply(10 _typing)
string(JSON _width GET "${_typing}" state text_edit session box_pt 2)
if(NOT _width GREATER 200)
  message(FATAL_ERROR "the title did not grow while typed (${_width} pt wide):\n${_typing}")
endif()
slides_of(1 _before)
slides_of(14 _undone)
if(NOT _before STREQUAL _undone)
  message(FATAL_ERROR "Undo after the title's edit did not give the slide back:\n${_before}\n${_undone}")
endif()

file(WRITE untouched.jsonl "{\"action\": \"deck\"}\n${_opening}" [=[
{"action": "key", "key": "End"}
{"action": "wait", "ms": 300}
{"action": "key", "key": "Escape"}
{"action": "wait", "ms": 300}
{"action": "deck"}
]=])
run_script(charts.pptx untouched.jsonl untouched.pptx out)
if(NOT out MATCHES "text edit: title of [^ ]+ unchanged")
  message(FATAL_ERROR "the edit did not end unchanged:\n${out}")
endif()
slides_of(1 _before)
slides_of(12 _after)
if(NOT _before STREQUAL _after OR NOT _before_entries EQUAL _after_entries)
  message(FATAL_ERROR "an edit that changed nothing changed the slide or its undo entries "
                      "(${_before_entries} -> ${_after_entries}):\n${_before}\n${_after}")
endif()

# One Undo after an edit takes all of it back, the stored document with
# the slide, and Redo brings it again: a bold pressed on the format bar
# alone (the host's format change and the store one entry), typing with
# the caret moved in between, and a typed
# axis title drawn cut short (its full text, put in for the edit before the
# host's entry of the typing began, not left on the slide). An edit of
# the cut title that changes nothing draws it cut again.
function(expect_same_slides output a b why)
  file(WRITE "${output}.out" "${out}")
  execute_process(COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/same_slides.py" "${output}.out" ${a} ${b}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE diff)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${why}: ${diff}")
  endif()
endfunction()
set(_probe "{\"action\": \"wait\", \"ms\": 300}
{\"action\": \"deck\"}
{\"action\": \"undo\"}
{\"action\": \"deck\"}
{\"action\": \"redo\"}
{\"action\": \"deck\"}
")
file(WRITE bold_alone.jsonl "{\"action\": \"deck\"}\n${_opening}" [=[
{"action": "format_bar", "button": "Bold"}
{"action": "key", "key": "Escape"}
]=] "${_probe}")
run_script(charts.pptx bold_alone.jsonl bold_alone.pptx out)
if(NOT out MATCHES "text edit: title of [^ ]+ stored")
  message(FATAL_ERROR "the bold title was not stored:\n${out}")
endif()
slides_of(1 _before)
slides_of(11 _bold)
math(EXPR _one_more "${_before_entries} + 1")
if(_before STREQUAL _bold OR NOT _bold_entries EQUAL _one_more)
  message(FATAL_ERROR "the bold edit is not one new undo entry (${_before_entries} -> ${_bold_entries})")
endif()
expect_same_slides(bold_alone 1 13 "one Undo after a bold alone did not give the slide back")
expect_same_slides(bold_alone 11 15 "Redo after a bold alone did not give it again")

# Two runs of typing, the caret moved between them: two entries of the
# host's, the store put in one more after the slide is put back.
file(WRITE two_runs.jsonl "{\"action\": \"deck\"}\n${_opening}" [=[
{"action": "key", "key": "End"}
{"action": "type", "text": "ab"}
{"action": "key", "key": "Left"}
{"action": "type", "text": "XY"}
{"action": "key", "key": "Escape"}
]=] "${_probe}")
run_script(charts.pptx two_runs.jsonl two_runs.pptx out)
expect_same_slides(two_runs 1 16 "one Undo after two runs of typing did not give the slide back")
expect_same_slides(two_runs 14 18 "Redo after two runs of typing did not give them again")

# A chart the automation makes while the edit runs, between two runs of
# typing: its undo entry lies among the edit's, so they are not taken back
# (that would take the chart with them, for good); the chart stays and the
# title is stored as typed.
file(WRITE made_meanwhile.jsonl "${_opening}" [=[
{"action": "key", "key": "End"}
{"action": "type", "text": "ab"}
{"action": "call", "method": "CreateChart", "request": {"index": 1, "document": {"chartType": "pie", "seriesData": [["", "A", "B"], ["S", 1, 2]]}}}
{"action": "key", "key": "Left"}
{"action": "type", "text": "XY"}
{"action": "key", "key": "Escape"}
{"action": "wait", "ms": 300}
{"action": "call", "method": "ListCharts", "request": {}}
]=] "{\"action\": \"call\", \"method\": \"GetChartDocument\", \"request\": {\"chart_ref\": \"${_ref}\"}}\n")
run_script(charts.pptx made_meanwhile.jsonl made_meanwhile.pptx out)
output_reply(9 _made)
string(JSON _made_ref GET "${_made}" reply chart_ref)
output_reply(14 _listed)
output_reply(15 _stored)
string(JSON _title GET "${_stored}" reply document title text)
string(REGEX REPLACE "<[^>]*>" "" _title "${_title}")
if(NOT _listed MATCHES "\"chart_ref\":\"${_made_ref}\"" OR NOT _title MATCHES "aXYb$")
  message(FATAL_ERROR "the chart made during the edit went or the title is not stored ('${_title}'):\n${out}")
endif()

# A bottom axis title of one line, too long for it: drawn with "…".
file(COPY_FILE charts.pptx cut.pptx)
expect_run(ARGS set cut.pptx ${_ref} axes.bottom.axisTitle.visible=true axes.bottom.axisTitle.maxLines=1
                "axes.bottom.axisTitle.text=\"Revenue by region and product line for the whole year of trading in every market we serve across the whole wide world and in many more places\""
           EXIT 0)
string(REPLACE "\"x\": 220, \"y\": 111" "\"x\": 480, \"y\": 426" _cut_opening "${_opening}")
file(WRITE cut_typed.jsonl "{\"action\": \"deck\"}\n${_cut_opening}" [=[
{"action": "key", "key": "End"}
{"action": "type", "text": "!"}
{"action": "key", "key": "Escape"}
]=] "${_probe}")
run_script(cut.pptx cut_typed.jsonl cut_typed.pptx out)
if(NOT out MATCHES "axisTitle-bottom of [^ ]+ was drawn cut short" OR NOT out MATCHES "axisTitle-bottom of [^ ]+ stored")
  message(FATAL_ERROR "the cut axis title was not edited in full and stored:\n${out}")
endif()
expect_same_slides(cut_typed 1 14 "one Undo after the cut title's edit did not give the slide back")
expect_same_slides(cut_typed 12 16 "Redo after the cut title's edit did not give it again")
# A press on the text bar as well: the host's entries of the edit are taken
# back to where the first began, the title still in full; Undo gives back
# the title drawn cut.
file(WRITE cut_styled.jsonl "{\"action\": \"deck\"}\n${_cut_opening}" [=[
{"action": "key", "key": "End"}
{"action": "format_bar", "button": "Bold"}
{"action": "type", "text": "!"}
{"action": "key", "key": "Escape"}
]=] "${_probe}")
run_script(cut.pptx cut_styled.jsonl cut_styled.pptx out)
if(NOT out MATCHES "axisTitle-bottom of [^ ]+ stored")
  message(FATAL_ERROR "the cut axis title's edit with a style was not stored:\n${out}")
endif()
expect_same_slides(cut_styled 1 15 "one Undo after the cut title's edit with a style did not give the slide back")
expect_same_slides(cut_styled 13 17 "Redo after the cut title's edit with a style did not give it again")
file(WRITE cut_untouched.jsonl "{\"action\": \"deck\"}\n${_cut_opening}" [=[
{"action": "key", "key": "End"}
{"action": "key", "key": "Escape"}
]=] "{\"action\": \"wait\", \"ms\": 300}\n{\"action\": \"deck\"}\n")
run_script(cut.pptx cut_untouched.jsonl cut_untouched.pptx out)
if(NOT out MATCHES "axisTitle-bottom of [^ ]+ unchanged")
  message(FATAL_ERROR "the cut axis title's edit did not end unchanged:\n${out}")
endif()
expect_same_slides(cut_untouched 1 11 "an edit of the cut title that changed nothing changed the slide")

# Two presses on the format bar with the whole title selected, Larger then
# Italic, are two undo entries of the host's while the edit runs: Undo
# inside the edit takes back the italic alone, the larger size stays (the
# edit's style changes with it). Leaving the text then stores the title
# larger and upright, and one Undo gives back the slide as it was before
# the edit, Redo the stored edit.
file(WRITE two_styles.jsonl "{\"action\": \"deck\"}\n${_opening}" [=[
{"action": "key", "key": "A", "ctrl": true}
{"action": "format_bar", "button": "Larger"}
{"action": "format_bar", "button": "Italic"}
{"action": "undo"}
{"action": "wait", "ms": 300, "state": true}
{"action": "key", "key": "Escape"}
]=] "${_probe}" "{\"action\": \"call\", \"method\": \"GetChartDocument\", \"request\": {\"chart_ref\": \"${_ref}\"}}\n")
run_script(charts.pptx two_styles.jsonl two_styles.pptx out)
output_reply(12 _inside)
string(JSON _changes GET "${_inside}" state text_edit session style_changes)
string(JSON _editing GET "${_inside}" state text_edit session editing)
string(JSON _n_changes LENGTH "${_changes}")
if(NOT _editing OR NOT _n_changes EQUAL 1)
  message(FATAL_ERROR "Undo inside the edit did not take back the italic alone:\n${_inside}")
endif()
string(JSON _property GET "${_changes}" 0 property)
if(NOT _property STREQUAL "fontSize")
  message(FATAL_ERROR "Undo inside the edit took back the larger size, not the italic:\n${_inside}")
endif()
output_reply(20 _document)
string(JSON _size GET "${_document}" reply document title fontSize)
string(JSON _style ERROR_VARIABLE _no_style GET "${_document}" reply document title fontStyle)
string(JSON _text GET "${_document}" reply document title text)
string(JSON _want GET "${_changes}" 0 value)
if(NOT _size EQUAL _want OR _style STREQUAL "italic" OR _text MATCHES "<i>|italic")
  message(FATAL_ERROR "the title was stored at ${_size} pt, not at ${_want} pt upright:\n${_document}")
endif()
expect_same_slides(two_styles 1 17 "one Undo after Larger and Italic, the italic undone inside, did not give the slide back")
expect_same_slides(two_styles 15 19 "Redo after Larger and Italic, the italic undone inside, did not give the edit again")
