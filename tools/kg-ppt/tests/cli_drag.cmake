# kg-ppt script with a handle drag: the user selects a stacked bar and drags
# the top end of its value axis upwards; the saved chart has the custom
# maximum the drag snapped to, the frame during the drag is kept as a
# picture, and the scripted "drag" action does the same in one line.
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,600,337.5 EXIT 0)

# The chart's automatic axis runs 0 to 40; its top end lies at 182.78, 71 pt
# (the plot's top-left corner). 51 pt higher is 68 px: about 50 on the
# press' frozen scale, and 50 is a value the axis can put a tick on.
file(WRITE drag.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "mouse_down", "x": 182.78, "y": 71}
{"action": "pointer", "x": 182.78, "y": 50}
{"action": "pointer", "x": 182.78, "y": 20}
{"action": "snapshot", "file": "drag-mid.png"}
{"action": "mouse_up", "x": 182.78, "y": 20}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx drag.jsonl --out dragged.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script failed (${rc}):\n${out}\n${err}")
endif()
if(NOT EXISTS drag-mid.png)
  message(FATAL_ERROR "drag-mid.png was not written")
endif()
execute_process(COMMAND ${KG_TOOL} charts dragged.pptx OUTPUT_VARIABLE charts RESULT_VARIABLE rc)
string(JSON max GET "${charts}" charts 0 document axes left labels customMax)
if(NOT max EQUAL 50)
  message(FATAL_ERROR "the dragged axis ends at ${max}, not 50")
endif()

# The one-line drag from the same point (the axis top stays at the plot's
# top) and further: from 50 up to the next tick-friendly maximum.
file(WRITE drag_line.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "drag", "x": 182.78, "y": 71, "to_x": 182.78, "to_y": 20, "steps": 4}
]=])
expect_run(ARGS script dragged.pptx drag_line.jsonl --out again.pptx EXIT 0
           STDOUT "\"action\":\"drag\",.*\"ok\":true")
execute_process(COMMAND ${KG_TOOL} charts again.pptx OUTPUT_VARIABLE charts RESULT_VARIABLE rc)
string(JSON max GET "${charts}" charts 0 document axes left labels customMax)
if(NOT max GREATER 50)
  message(FATAL_ERROR "the second drag leaves the axis at ${max}")
endif()

# Bad drag lines are refused before anything runs.
file(WRITE bad_drag.jsonl "{\"action\": \"drag\", \"x\": 1, \"y\": 1, \"to_x\": 2}\n")
expect_run(ARGS script deck.pptx bad_drag.jsonl EXIT 1 STDERR "bad_line: line 1: drag needs \"to_y\"")
