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

# The chart's group draws the legend there, past the chart's canvas (its
# right edge at 700 pt): an icon and a text per series, the first icon at
# the legend's slide place.
execute_process(COMMAND ${KG_TOOL} shapes outside.pptx 1 OUTPUT_VARIABLE shapes RESULT_VARIABLE rc)
string(JSON count LENGTH "${shapes}")
math(EXPR last "${count} - 1")
set(drawn "")
foreach(i RANGE ${last})
  string(JSON name GET "${shapes}" ${i} name)
  if(NOT name STREQUAL "Korvagraph chart")
    continue()
  endif()
  string(JSON items LENGTH "${shapes}" ${i} items)
  math(EXPR items_last "${items} - 1")
  foreach(k RANGE ${items_last})
    string(JSON element ERROR_VARIABLE no_tag GET "${shapes}" ${i} items ${k} tags KGNATIVEEL)
    if(NOT no_tag AND element MATCHES "^legend(Icon|Text)-")
      list(APPEND drawn "${element}")
      if(element STREQUAL "legendIcon-0")
        string(JSON icon_left GET "${shapes}" ${i} items ${k} left)
        string(JSON icon_top GET "${shapes}" ${i} items ${k} top)
      endif()
    endif()
  endforeach()
endforeach()
list(SORT drawn)
if(NOT drawn STREQUAL "legendIcon-0;legendIcon-1;legendText-0;legendText-1")
  message(FATAL_ERROR "the chart's group holds the legend shapes [${drawn}], not both series' icons and texts")
endif()
# Whole points are near enough: the icon stands at the legend's left and a
# little below its top.
string(REGEX REPLACE "\\..*" "" icon_x "${icon_left}")
string(REGEX REPLACE "\\..*" "" legend_x "${slide_left}")
string(REGEX REPLACE "\\..*" "" icon_y "${icon_top}")
string(REGEX REPLACE "\\..*" "" legend_y "${slide_top}")
math(EXPR dx "${icon_x} - ${legend_x}")
math(EXPR dy "${icon_y} - ${legend_y}")
if(dx LESS -1 OR dx GREATER 1 OR dy LESS 0 OR dy GREATER 6)
  message(FATAL_ERROR "the legend's first icon is at ${icon_left}, ${icon_top} pt, not at its slide place ${slide_left}, ${slide_top}")
endif()
