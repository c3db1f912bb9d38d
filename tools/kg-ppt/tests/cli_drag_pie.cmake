# kg-ppt script with the pie's handles: a click selects a slice, its
# explode handle is pulled out along the slice's middle, and the saved
# document holds exactly the slice's explode factor; a click on a slice
# label and a drag move the label, and the saved document holds exactly its
# offset ratios. Each drag is one undo entry.
include(${CMAKE_CURRENT_LIST_DIR}/drag_script.cmake)
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type pie --at 100,50,600,337.5 EXIT 0)

# The default pie lies around (400, 220.25) pt with a radius of 197.1 px;
# slice 1 (South) runs from 2.83 to 4.40 rad, so its middle points down and
# to the left, (-0.454, 0.891). Its explode handle sits halfway out, at
# (366.44, 286.11) pt; 11.25 pt (15 px) further along the middle is 0.75 of
# a unit of explode (20 px).
file(WRITE explode.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 379.6, "y": 260.4}
{"action": "wait", "ms": 600}
{"action": "mouse_down", "x": 366.44, "y": 286.11}
{"action": "pointer", "x": 363.9, "y": 291.1}
{"action": "pointer", "x": 361.33, "y": 296.13, "state": true}
{"action": "snapshot", "file": "explode-mid.png"}
{"action": "mouse_up", "x": 361.33, "y": 296.13}
{"action": "state"}
]=])
run_drag(deck.pptx explode.jsonl exploded.pptx)
if(NOT drag_out MATCHES "\"kind\":\"pie_explode\"" OR NOT EXISTS explode-mid.png)
  message(FATAL_ERROR "no explode drag was reported or pictured:\n${drag_out}")
endif()
deck_charts(charts exploded.pptx)
string(JSON explode GET "${charts}" charts 0 document pie explode)
string(JSON first GET "${explode}" 0)
string(JSON factor GET "${explode}" 1)
string(JSON count LENGTH "${explode}")
if(NOT count EQUAL 2 OR NOT first EQUAL 0 OR factor LESS 0.7 OR factor GREATER 0.8)
  message(FATAL_ERROR "the exploded list is ${explode}, not [0, about 0.75]")
endif()
document_without(deck.pptx before pie explode)
document_without(exploded.pptx after pie explode)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the explode drag changed more than pie.explode:\n${before}\n${after}")
endif()

file(STRINGS explode.jsonl lines)
list(REMOVE_ITEM lines [=[{"action": "snapshot", "file": "explode-mid.png"}]=] [=[{"action": "state"}]=])
list(APPEND lines [=[{"action": "undo"}]=])
list(JOIN lines "\n" undo)
file(WRITE explode_undo.jsonl "${undo}\n")
run_drag(deck.pptx explode_undo.jsonl explode_undone.pptx)
if(NOT drag_out MATCHES "\"action\":\"undo\",[^\n]*\"undo_entries\":1,\"undone\":true")
  message(FATAL_ERROR "the explode drag is not one undo entry:\n${drag_out}")
endif()
deck_charts(charts explode_undone.pptx)
string(JSON back GET "${charts}" charts 0 document pie explode)
if(NOT back STREQUAL "[]")
  message(FATAL_ERROR "the undo left pie.explode at ${back}")
endif()

# The series label of slice 0 (North) stands at (554.8, 189.0) pt, 29.3 by
# 12.8; pressed at its middle and moved 20 pt left and 10 pt up.
file(WRITE label.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 569.5, "y": 195.4}
{"action": "wait", "ms": 600}
{"action": "mouse_down", "x": 569.5, "y": 195.4}
{"action": "pointer", "x": 560, "y": 190}
{"action": "pointer", "x": 549.5, "y": 185.4, "state": true}
{"action": "snapshot", "file": "label-mid.png"}
{"action": "mouse_up", "x": 549.5, "y": 185.4}
{"action": "state"}
]=])
run_drag(deck.pptx label.jsonl labelled.pptx)
if(NOT drag_out MATCHES "\"kind\":\"pie_label_placement\"" OR NOT EXISTS label-mid.png)
  message(FATAL_ERROR "no pie label drag was reported or pictured:\n${drag_out}")
endif()
deck_charts(charts labelled.pptx)
string(JSON placed GET "${charts}" charts 0 document pie labels overrides 0)
string(JSON dx GET "${placed}" dxRatio)
string(JSON dy GET "${placed}" dyRatio)
string(JSON keys LENGTH "${charts}" charts 0 document pie labels overrides)
if(NOT keys EQUAL 1 OR NOT dx GREATER -1 OR NOT dx LESS 1 OR NOT dy GREATER -1 OR NOT dy LESS 1)
  message(FATAL_ERROR "the moved label's override is ${placed}")
endif()
# Drawn again from the saved offset, the label stands where it was dropped:
# 20 pt left and 10 pt up (the slide is shown at one pixel a point, its
# origin at (320, 230) px).
if(NOT drag_out MATCHES "\"key\":\"seriesLabel-0\",\"left\":85[45]\\.[0-9]+,\"right\":88[34]\\.[0-9]+,\"top\":(408\\.9|409\\.0)")
  message(FATAL_ERROR "the dropped label is not 20 pt left and 10 pt up of its place:\n${drag_out}")
endif()
document_without(deck.pptx before pie labels)
document_without(labelled.pptx after pie labels)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the label drag changed more than pie.labels:\n${before}\n${after}")
endif()
file(STRINGS label.jsonl lines)
list(REMOVE_ITEM lines [=[{"action": "snapshot", "file": "label-mid.png"}]=] [=[{"action": "state"}]=])
list(APPEND lines [=[{"action": "undo"}]=])
list(JOIN lines "\n" undo)
file(WRITE label_undo.jsonl "${undo}\n")
run_drag(deck.pptx label_undo.jsonl label_undone.pptx)
if(NOT drag_out MATCHES "\"action\":\"undo\",[^\n]*\"undo_entries\":1,\"undone\":true")
  message(FATAL_ERROR "the label drag is not one undo entry:\n${drag_out}")
endif()
deck_charts(charts label_undone.pptx)
string(JSON undone GET "${charts}" charts 0 document)
deck_charts(charts deck.pptx)
string(JSON original GET "${charts}" charts 0 document)
if(NOT undone STREQUAL original)
  message(FATAL_ERROR "the undo did not restore the pie:\n${undone}")
endif()

# The cursor over a slice's handle follows the slice's direction: slice 0
# (North) points right of twelve o'clock, so its explode handle at
# (473, 208.7) pt gives the left-right cursor; slice 1 (South) points down
# and to the left, and its handle gives the diagonal one.
file(WRITE cursor.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 520, "y": 200}
{"action": "wait", "ms": 600}
{"action": "pointer", "x": 473.0, "y": 208.8}
{"action": "click", "x": 379.6, "y": 260.4}
{"action": "wait", "ms": 600}
{"action": "pointer", "x": 366.44, "y": 286.11}
]=])
run_drag(deck.pptx cursor.jsonl cursor.pptx)
string(REGEX MATCHALL "\"action\":\"pointer\",\"cursor\":\"[a-z]+\"" cursors "${drag_out}")
set(want_cursors "\"action\":\"pointer\",\"cursor\":\"we\"" "\"action\":\"pointer\",\"cursor\":\"nesw\"")
if(NOT cursors STREQUAL want_cursors)
  message(FATAL_ERROR "the slice handles' cursors are ${cursors}, not ${want_cursors}:\n${drag_out}")
endif()
