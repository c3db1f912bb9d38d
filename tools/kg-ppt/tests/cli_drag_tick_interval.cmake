# kg-ppt script with the tick-interval handle: a click on a value axis label
# selects the axis, whose handle sits one interval (8) above zero at
# (190.28, 308.6) pt; dragged up to where an interval of 20 would put it
# (y 219.5), the axis takes 20 as both its preferred and its custom interval.
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,600,337.5 EXIT 0)
file(WRITE tick.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 170.05, "y": 189.8}
{"action": "wait", "ms": 600}
{"action": "mouse_down", "x": 190.28, "y": 308.6}
{"action": "pointer", "x": 190.28, "y": 260}
{"action": "pointer", "x": 190.28, "y": 219.5}
{"action": "snapshot", "file": "tick-mid.png"}
{"action": "mouse_up", "x": 190.28, "y": 219.5}
{"action": "undo"}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx tick.jsonl --out ticked.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS tick-mid.png)
  message(FATAL_ERROR "script failed (${rc}):\n${out}\n${err}")
endif()
if(NOT out MATCHES "\"action\":\"undo\",[^\n]*\"undo_entries\":1,\"undone\":true")
  message(FATAL_ERROR "the tick-interval drag was not one undo entry:\n${out}")
endif()
# The undo took it back; the same script without the undo keeps it.
file(STRINGS tick.jsonl lines)
list(POP_BACK lines)
list(JOIN lines "\n" kept)
file(WRITE tick_kept.jsonl "${kept}\n")
execute_process(COMMAND ${KG_TOOL} script deck.pptx tick_kept.jsonl --out kept.pptx RESULT_VARIABLE rc)
foreach(file ticked.pptx kept.pptx)
  execute_process(COMMAND ${KG_TOOL} charts ${file} OUTPUT_VARIABLE charts)
  string(JSON labels_${file} GET "${charts}" charts 0 document axes left labels)
endforeach()
string(JSON preferred ERROR_VARIABLE none GET "${labels_kept.pptx}" preferredTickInterval)
string(JSON custom ERROR_VARIABLE none GET "${labels_kept.pptx}" customTickInterval)
if(NOT preferred EQUAL 20 OR NOT custom EQUAL 20)
  message(FATAL_ERROR "the dragged interval is ${preferred} / ${custom}, not 20 / 20")
endif()
string(JSON undone ERROR_VARIABLE none GET "${labels_ticked.pptx}" customTickInterval)
if(undone EQUAL 20)
  message(FATAL_ERROR "the undo left the custom interval at 20")
endif()
