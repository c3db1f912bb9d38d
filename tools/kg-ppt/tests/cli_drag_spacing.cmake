# kg-ppt script with a docked element's gap: a click selects the chart's
# title, which shows a handle on each of its two gaps; the inner gap's
# handle dragged down widens the gap between title and plot, and the saved
# document holds exactly the gap in ems. The drag is one undo entry; a
# double press on the handle puts the gap back to automatic, and the saved
# title then has no spacing left at all.
include(${CMAKE_CURRENT_LIST_DIR}/drag_script.cmake)
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,600,337.5 EXIT 0)
deck_charts(charts deck.pptx)
string(JSON ref GET "${charts}" charts 0 chart_ref)
expect_run(ARGS set deck.pptx ${ref} title.visible=true EXIT 0)

# The title (11 pt, an em of 14.67 px) stands at (100, 49.25) pt, 124.7 wide;
# its inner gap runs from 23 to 25 px below the chart's top, so the handle
# sits 14 px right of the title on the gap's lower line, at (235.77, 68.75)
# pt. 12 pt (16 px) down makes the gap 18 px, which snaps to 1.25 em.
file(WRITE spacing.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 150, "y": 60}
{"action": "wait", "ms": 600}
{"action": "mouse_down", "x": 235.77, "y": 68.75}
{"action": "pointer", "x": 235.77, "y": 74}
{"action": "pointer", "x": 235.77, "y": 80.75, "state": true}
{"action": "snapshot", "file": "spacing-mid.png"}
{"action": "mouse_up", "x": 235.77, "y": 80.75}
{"action": "state"}
]=])
run_drag(deck.pptx spacing.jsonl spaced.pptx)
# (The report's keys before "kind" may hold small objects: the candidates.)
if(NOT drag_out MATCHES "\"drag\":{(\"[a-z_]+\":({[^{}]*}|[^{},]*),)*\"kind\":\"docked_spacing\",[^}]*\"readout\":\"18.3 px\""
   OR NOT EXISTS spacing-mid.png)
  message(FATAL_ERROR "no spacing drag with its readout was reported or pictured:\n${drag_out}")
endif()
# The finished drag keeps its path: a frame per pointer move.
if(NOT drag_out MATCHES "\"last_drag\":{[^\n]*\"frames\":[[]{\"input_ms\":[0-9.]+,\"padding\":[0-9.]+,\"painted_ms\":[0-9.]+,\"value\":[0-9.]+,\"x\":[0-9]+,\"y\":[0-9]+},{\"input_ms\":")
  message(FATAL_ERROR "the finished drag's frames were not reported:\n${drag_out}")
endif()
deck_charts(charts spaced.pptx)
string(JSON spacing GET "${charts}" charts 0 document title spacing)
string(JSON inner GET "${spacing}" inner)
string(JSON keys LENGTH "${spacing}")
if(NOT keys EQUAL 1 OR NOT inner EQUAL 1.25)
  message(FATAL_ERROR "the title's spacing is ${spacing}, not {\"inner\": 1.25}")
endif()
document_without(deck.pptx before title)
document_without(spaced.pptx after title)
deck_charts(charts deck.pptx)
string(JSON title_before GET "${charts}" charts 0 document title)
deck_charts(charts spaced.pptx)
string(JSON title_after GET "${charts}" charts 0 document title)
string(JSON title_after REMOVE "${title_after}" spacing)
if(NOT before STREQUAL after OR NOT title_before STREQUAL title_after)
  message(FATAL_ERROR "the spacing drag changed more than title.spacing:\n${title_before}\n${title_after}")
endif()

file(STRINGS spacing.jsonl lines)
list(REMOVE_ITEM lines [=[{"action": "snapshot", "file": "spacing-mid.png"}]=] [=[{"action": "state"}]=])
list(APPEND lines [=[{"action": "undo"}]=])
list(JOIN lines "\n" undo)
file(WRITE spacing_undo.jsonl "${undo}\n")
run_drag(deck.pptx spacing_undo.jsonl spacing_undone.pptx)
if(NOT drag_out MATCHES "\"action\":\"undo\",[^\n]*\"undo_entries\":1,\"undone\":true")
  message(FATAL_ERROR "the spacing drag is not one undo entry:\n${drag_out}")
endif()
deck_charts(charts spacing_undone.pptx)
string(JSON undone GET "${charts}" charts 0 document)
deck_charts(charts deck.pptx)
string(JSON original GET "${charts}" charts 0 document)
if(NOT undone STREQUAL original)
  message(FATAL_ERROR "the undo did not restore the chart:\n${undone}")
endif()

# The handle now stands on the wider gap's lower line (23 + 18.33 px down:
# 81 pt); two quick presses on it reset the gap.
file(WRITE spacing_reset.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 150, "y": 60}
{"action": "wait", "ms": 600}
{"action": "click", "x": 235.77, "y": 81}
{"action": "click", "x": 235.77, "y": 81}
{"action": "wait", "ms": 600}
{"action": "state"}
]=])
run_drag(spaced.pptx spacing_reset.jsonl spacing_reset.pptx)
if(NOT drag_out MATCHES "\"last_drag\":{[^}]*\"kind\":\"docked_spacing_reset\"")
  message(FATAL_ERROR "the double press reset nothing:\n${drag_out}")
endif()
deck_charts(charts spacing_reset.pptx)
string(JSON reset GET "${charts}" charts 0 document title)
if(NOT reset STREQUAL title_before)
  message(FATAL_ERROR "the reset title is ${reset}, not ${title_before}")
endif()

# A click on the gap's handle presses it; the arrow keys then step the gap
# by quarter ems (Shift: a whole em) as a drag that stays open between keys
# and ends 600 ms after the last one, one change: Down and Shift+Down make
# the 2 px gap 1.25 em in one change; Left runs across the gap and is taken
# without a change; a later Down is a second change (1.5 em), undone.
file(WRITE spacing_keys.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 150, "y": 60}
{"action": "wait", "ms": 600}
{"action": "click", "x": 235.77, "y": 68.75}
{"action": "wait", "ms": 600}
{"action": "key", "key": "Down"}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Down", "shift": true}
{"action": "wait", "ms": 50}
{"action": "key", "key": "Left", "state": true}
{"action": "wait", "ms": 700, "state": true}
{"action": "key", "key": "Down"}
{"action": "wait", "ms": 700}
{"action": "undo"}
{"action": "save"}
]=])
run_drag(deck.pptx spacing_keys.jsonl spacing_keys.pptx)
if(NOT drag_out MATCHES "\"last_key\":{\"action\":\"docked_spacing_nudge\"[^}]*\"error\":null" OR
   NOT drag_out MATCHES "\"action\":\"undo\",[^\n]*\"undo_entries\":2,\"undone\":true")
  message(FATAL_ERROR "the arrow keys did not step the gap as two changes:\n${drag_out}")
endif()
# While the keys' drag is open its pill stands beside the gap handle.
if(NOT drag_out MATCHES "\"action\":\"key\"[^\n]*\"active_pill\":{\"element\":\"title\",\"side\":\"[a-z]+\"}")
  message(FATAL_ERROR "no pill beside the gap handle while the keys step it:\n${drag_out}")
endif()
deck_charts(charts spacing_keys.pptx)
string(JSON stepped GET "${charts}" charts 0 document title spacing inner)
if(NOT stepped EQUAL 1.25)
  message(FATAL_ERROR "after Down, Shift+Down, a later Down and one undo the gap is ${stepped} em, not 1.25")
endif()

# The once-only hint: under the first gap handle the pill "Drag the blue
# bars to adjust spacing" shows until a gap handle is pressed; that writes
# the marker pptx/spacing-hint-seen into the add-in's home folder, and an
# add-in started later with that home shows no hint.
set(home ${CMAKE_CURRENT_BINARY_DIR}/hint-home)
file(REMOVE_RECURSE ${home})
file(MAKE_DIRECTORY ${home})
file(WRITE spacing_hint.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 150, "y": 60}
{"action": "wait", "ms": 600}
{"action": "snapshot", "file": "spacing-hint.png"}
{"action": "click", "x": 235.77, "y": 68.75}
{"action": "wait", "ms": 600}
]=])
execute_process(COMMAND ${CMAKE_COMMAND} -E env KORVAGRAPH_EVAL=1 KORVAGRAPH_HOME=${home}
                        ${KG_TOOL} script deck.pptx spacing_hint.jsonl --out hinted.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS spacing-hint.png)
  message(FATAL_ERROR "the hint script failed (${rc}):\n${out}\n${err}")
endif()
if(NOT EXISTS ${home}/pptx/spacing-hint-seen)
  message(FATAL_ERROR "a press on a gap handle left no marker of the seen hint")
endif()
file(READ ${home}/pptx/spacing-hint-seen marker)
if(NOT marker STREQUAL "1")
  message(FATAL_ERROR "the hint's marker holds \"${marker}\"")
endif()

# The automation object's ResetSpacing clears every spacing the chart's
# docked elements hold (the dragged title's here) in one write; a second
# call finds nothing left and changes nothing.
file(COPY_FILE spaced.pptx reset_all.pptx)
set(KG_CALL_DECK reset_all.pptx)
include(${CMAKE_CURRENT_LIST_DIR}/call_script.cmake)
deck_charts(charts reset_all.pptx)
string(JSON ref GET "${charts}" charts 0 chart_ref)
call(reply ResetSpacing "{\"chart_ref\": \"${ref}\"}")
string(JSON changed GET "${reply}" changed)
string(JSON path GET "${reply}" paths 0)
string(JSON count LENGTH "${reply}" paths)
if(NOT changed OR NOT path STREQUAL "title.spacing" OR NOT count EQUAL 1)
  message(FATAL_ERROR "ResetSpacing did not clear the title's spacing alone:\n${reply}")
endif()
deck_charts(charts reset_all.pptx)
string(JSON reset GET "${charts}" charts 0 document title)
if(NOT reset STREQUAL title_before)
  message(FATAL_ERROR "after ResetSpacing the title is ${reset}, not ${title_before}")
endif()
call(reply ResetSpacing "{\"chart_ref\": \"${ref}\"}")
string(JSON changed GET "${reply}" changed)
if(changed)
  message(FATAL_ERROR "a second ResetSpacing changed something:\n${reply}")
endif()

# A gap is painted as a hatched band: with the title 2 em from the plot,
# its inner gap runs from 70.8 to 89.2 pt down the slide, and along a row
# through it the screen alternates between the band's tint and its
# diagonal lines (a flat band would show one colour).
file(COPY_FILE deck.pptx hatched.pptx)
expect_run(ARGS set hatched.pptx ${ref} "title.spacing={\"inner\":2}" EXIT 0)
set(points "")
foreach(i RANGE 0 15)
  math(EXPR x "500 + ${i}")
  list(APPEND points "[${x}, 80]")
endforeach()
list(JOIN points ", " points)
file(WRITE hatch.jsonl "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}
{\"action\": \"wait\", \"ms\": 50}
{\"action\": \"click\", \"x\": 150, \"y\": 60}
{\"action\": \"wait\", \"ms\": 600}
{\"action\": \"snapshot\", \"colours_at\": [${points}]}
")
run_drag(hatched.pptx hatch.jsonl hatched_out.pptx)
string(REGEX MATCH "\"colours\":\\[[^]]*\\]" colours "${drag_out}")
string(REGEX MATCHALL "#[0-9A-F]+" seen "${colours}")
list(LENGTH seen probed)
list(REMOVE_DUPLICATES seen)
list(LENGTH seen distinct)
if(NOT probed EQUAL 16 OR distinct LESS 2)
  message(FATAL_ERROR "the title's gap is not hatched (${colours}):\n${drag_out}")
endif()
