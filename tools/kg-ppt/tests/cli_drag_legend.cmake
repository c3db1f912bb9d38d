# kg-ppt script dragging a legend to another dock: the stacked bar's legend
# sits at leftBottom (slide box 100,341 to 162,372 pt); dragged into the
# top strip over the right third of the chart it docks at topRight, laid out
# horizontally (the four writes of the drop go to the host as one
# composite command).
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,600,337.5 EXIT 0)
execute_process(COMMAND ${KG_TOOL} charts deck.pptx OUTPUT_VARIABLE charts RESULT_VARIABLE rc)
string(JSON before GET "${charts}" charts 0 document legend position)
if(NOT before STREQUAL "leftBottom")
  message(FATAL_ERROR "the new chart's legend is at ${before}, not leftBottom")
endif()

# Chart pixels are 0.75 pt from the chart's corner (100, 50): the topRight
# strip runs from x 526.7 to 780 px, y 0 to 20 px, so (600, 57) pt is in it.
# The first four moves after the press never move the legend.
file(WRITE drag_legend.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "drag", "x": 130, "y": 356, "to_x": 600, "to_y": 57, "steps": 8}
]=])
expect_run(ARGS script deck.pptx drag_legend.jsonl --out docked.pptx EXIT 0
           STDOUT "\"action\":\"drag\",.*\"ok\":true")
execute_process(COMMAND ${KG_TOOL} charts docked.pptx OUTPUT_VARIABLE charts RESULT_VARIABLE rc)
string(JSON position GET "${charts}" charts 0 document legend position)
string(JSON orientation GET "${charts}" charts 0 document legend orientation)
if(NOT position STREQUAL "topRight" OR NOT orientation STREQUAL "horizontal")
  message(FATAL_ERROR "the dragged legend is ${position}, ${orientation}; not topRight, horizontal")
endif()


# Dragged off the chart onto the slide, right of the chart's right edge at
# 700 pt, the legend floats there: position "free", outsideChart true and its
# slide place in points; a frame mid-drag shows it with the smart guides.
file(WRITE drag_legend_out.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "mouse_down", "x": 130, "y": 356}
{"action": "pointer", "x": 200, "y": 330}
{"action": "pointer", "x": 300, "y": 300}
{"action": "pointer", "x": 400, "y": 280}
{"action": "pointer", "x": 600, "y": 250}
{"action": "pointer", "x": 820, "y": 200}
{"action": "snapshot", "file": "legend-out-mid.png"}
{"action": "mouse_up", "x": 820, "y": 200}
]=])
expect_run(ARGS script deck.pptx drag_legend_out.jsonl --out outside.pptx EXIT 0)
execute_process(COMMAND ${KG_TOOL} charts outside.pptx OUTPUT_VARIABLE charts RESULT_VARIABLE rc)
string(JSON legend GET "${charts}" charts 0 document legend)
string(JSON position GET "${legend}" position)
string(JSON outside GET "${legend}" outsideChart)
string(JSON slide_left GET "${legend}" slideLeft)
string(JSON slide_top GET "${legend}" slideTop)
if(NOT position STREQUAL "free" OR NOT outside STREQUAL "ON" OR slide_left LESS 700 OR slide_left GREATER 900
   OR slide_top LESS 100 OR slide_top GREATER 300)
  message(FATAL_ERROR "the legend dragged onto the slide is ${legend}")
endif()
