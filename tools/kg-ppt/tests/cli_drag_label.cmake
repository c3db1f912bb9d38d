# kg-ppt script with a data label dragged away from its automatic place: a
# click selects the label, a drag of it writes exactly its offset, as
# fractions of the plot (the default chart has no series items, so the
# series list grows to hold it), the frame mid-drag is kept as a picture,
# the offset grows with the plot when the chart is resized, and one undo
# takes the drag back.
include(${CMAKE_CURRENT_LIST_DIR}/drag_script.cmake)
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,600,337.5 EXIT 0)
deck_charts(charts deck.pptx)
string(JSON ref GET "${charts}" charts 0 chart_ref)
expect_run(ARGS set deck.pptx ${ref} annotations.dataLabels.visible.0=true annotations.dataLabels.visible.1=true
           EXIT 0)

# The label of series 1 in the first column (dataLabel-0-1) spans x 261.5
# to 275.5 pt and y 232.4 to 243.7 pt. Pressed at its middle and dragged
# 22.5 pt right (23 screen pixels at this zoom: 30.67 chart pixels) and
# 15 pt (20 px) up.
file(WRITE label.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 268.5, "y": 238}
{"action": "wait", "ms": 600}
{"action": "mouse_down", "x": 268.5, "y": 238}
{"action": "pointer", "x": 276, "y": 233}
{"action": "pointer", "x": 291, "y": 223, "state": true}
{"action": "snapshot", "file": "label-mid.png"}
{"action": "mouse_up", "x": 291, "y": 223}
{"action": "state"}
]=])
run_drag(deck.pptx label.jsonl moved.pptx)
if(NOT drag_out MATCHES "\"last_drag\":{[^[]*\"frames\":[[][^[]*\\],\"kind\":\"label_placement\"" OR NOT EXISTS label-mid.png)
  message(FATAL_ERROR "no label drag was reported or pictured:\n${drag_out}")
endif()
deck_charts(charts moved.pptx)
string(JSON series GET "${charts}" charts 0 document bar series)
string(JSON count LENGTH "${series}")
string(JSON first GET "${series}" 0)
# The offset is kept as fractions of the plot (685.58 by 396 chart pixels):
# 30.67 / 685.58 across and -20 / 396 down.
string(JSON placement GET "${series}" 1 overrides 0 dataLabel manualPlacement)
string(JSON dx GET "${placement}" dxRatio)
string(JSON dy GET "${placement}" dyRatio)
string(JSON keys LENGTH "${placement}")
if(NOT count EQUAL 2 OR NOT first STREQUAL "{}" OR NOT keys EQUAL 2 OR dx LESS 0.04472 OR dx GREATER 0.04474
   OR dy LESS -0.050506 OR dy GREATER -0.050504)
  message(FATAL_ERROR "the dragged label left bar.series ${series}")
endif()
# Nothing else changed: the documents agree apart from the series list.
deck_charts(before deck.pptx)
string(JSON before GET "${before}" charts 0 document)
string(JSON before REMOVE "${before}" bar series)
string(JSON after GET "${charts}" charts 0 document)
string(JSON after REMOVE "${after}" bar series)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the label drag changed more than bar.series:\n${before}\n${after}")
endif()
# Both charts resized to 900 x 450 pt and refitted: the dragged label sits
# off its automatic place (where the undragged chart draws it) by its
# fractions of the new plot (the axis lines' lengths), not by the pixels of
# the drop.
file(COPY_FILE deck.pptx plain.pptx)
foreach(d plain moved)
  expect_run(ARGS resize ${d}.pptx ${ref} 900,450 EXIT 0)
  execute_process(COMMAND ${KG_TOOL} charts ${d}.pptx OUTPUT_FILE ${d}-charts.json)
endforeach()
execute_process(COMMAND /usr/bin/python3 -c [=[
import json, sys
def drawn(name):
    elements = json.load(open(name))["charts"][0]["elements"]
    return {e["key"]: e for e in elements}
plain, moved = drawn("plain-charts.json"), drawn("moved-charts.json")
ratios = json.load(open("moved-charts.json"))["charts"][0]["document"]["bar"]["series"][1]["overrides"]["0"]["dataLabel"]["manualPlacement"]
width, height = moved["axisLine-bottom"]["width"], moved["axisLine-left"]["height"]
dx = moved["dataLabel-0-1"]["left"] - plain["dataLabel-0-1"]["left"]
dy = moved["dataLabel-0-1"]["top"] - plain["dataLabel-0-1"]["top"]
want = (ratios["dxRatio"] * width, ratios["dyRatio"] * height)
grown = width > 514.2 * 1.4 and height > 297 * 1.2
if not grown or abs(dx - want[0]) > 0.01 or abs(dy - want[1]) > 0.01:
    sys.exit(f"plot {width} x {height} pt: the label is off by {dx}, {dy} pt, not {want}")
]=] RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "after the resize: ${err}")
endif()

# One undo entry: a single undo takes the drag back.
file(WRITE label_undo.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 268.5, "y": 238}
{"action": "wait", "ms": 600}
{"action": "drag", "x": 268.5, "y": 238, "to_x": 291, "to_y": 223, "steps": 3}
{"action": "undo"}
]=])
run_drag(deck.pptx label_undo.jsonl undone.pptx)
if(NOT drag_out MATCHES "\"action\":\"undo\",[^\n]*\"undo_entries\":1,\"undone\":true")
  message(FATAL_ERROR "the label drag is not one undo entry:\n${drag_out}")
endif()
deck_charts(charts undone.pptx)
string(JSON series GET "${charts}" charts 0 document bar series)
if(NOT series STREQUAL "[]")
  message(FATAL_ERROR "after the undo bar.series is ${series}")
endif()
