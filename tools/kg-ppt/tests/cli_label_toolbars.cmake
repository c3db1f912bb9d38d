# kg-ppt script with the label and series toolbars: on a stacked bar chart
# with data labels and a level line, a click selects a data label, a drag
# moves it, and its toolbar's "Show" list makes it show its value and its
# share; a click on the level line and its toolbar dash it and widen it; a
# click on the bare plot gives the chart's toolbar, whose series table
# recolours the first series; on a waterfall the chart toolbar's column
# table makes the second column a total and its total row's label is typed
# (the press opens the cell's text field; Escape drops it, Enter writes
# what was typed). Each press is carried out by the
# toolbar window as one change; the saved documents and the drawn shapes
# hold all of them, and one undo takes the last one back.
expect_run(ARGS new deck.pptx --slides 2 EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,600,337.5 EXIT 0)
expect_run(ARGS insert deck.pptx --slide 2 --type waterfall --at 100,50,600,337.5 EXIT 0)
execute_process(COMMAND ${KG_TOOL} charts deck.pptx OUTPUT_VARIABLE charts)
string(JSON ref GET "${charts}" charts 0 chart_ref)
expect_run(ARGS set deck.pptx ${ref} annotations.dataLabels.visible.0=true annotations.dataLabels.visible.1=true
           [=[annotations.levelLines.L1={"value": 30, "visible": true}]=] EXIT 0)

# Slide points: the label of series 1 in the first column (dataLabel-0-1)
# spans x 257.5 to 271.5, y 232.4 to 243.6; the level line runs at y 145.2
# from x 182.8 to 685; the plot is bare at 345, 100.
file(WRITE toolbars.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 264.5, "y": 238}
{"action": "wait", "ms": 50}
{"action": "drag", "x": 264.5, "y": 238, "to_x": 287, "to_y": 223}
{"action": "wait", "ms": 50, "state": true}
{"action": "snapshot", "file": "label_toolbar.png"}
{"action": "toolbar", "control": "text.displayType", "choose": "Absolute / Percentage"}
{"action": "wait", "ms": 50}
{"action": "click", "x": 400, "y": 145.2}
{"action": "wait", "ms": 50}
{"action": "toolbar", "control": "levelLine.lineStyle", "choose": "Dashed"}
{"action": "wait", "ms": 50}
{"action": "toolbar", "control": "levelLine.lineWidth.up"}
{"action": "wait", "ms": 50}
{"action": "click", "x": 345, "y": 100}
{"action": "wait", "ms": 50}
{"action": "toolbar", "control": "generalChart.seriesVisibility.colour.0", "choose": "#6D6D6D"}
{"action": "wait", "ms": 50}
{"action": "slide", "index": 2}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "toolbar", "control": "generalChart.columnProperties.1.type.total"}
{"action": "wait", "ms": 50}
{"action": "toolbar", "control": "generalChart.seriesVisibility.total.label"}
{"action": "type", "text": "Dropped"}
{"action": "key", "key": "Escape", "state": true}
{"action": "toolbar", "control": "generalChart.seriesVisibility.total.label", "type": "Sum"}
{"action": "toolbar", "control": "generalChart.noSuchControl"}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx toolbars.jsonl --out after.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
# The unknown control fails its line, so the script as a whole fails.
if(rc EQUAL 0)
  message(FATAL_ERROR "a press on a control the toolbar does not show passed:\n${out}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
set(_written "")
foreach(_reply IN LISTS _replies)
  string(JSON _action GET "${_reply}" action)
  if(_action STREQUAL "toolbar")
    string(JSON _ok GET "${_reply}" ok)
    if(_ok)
      string(JSON _w GET "${_reply}" written)
      list(APPEND _written "${_w}")
    else()
      string(JSON _code GET "${_reply}" error code)
      list(APPEND _written "${_code}")
    endif()
  endif()
  # Escape closed the text field and dropped what was typed.
  if(_action STREQUAL "key")
    string(JSON _field TYPE "${_reply}" state overlay module_toolbar text_field)
    string(JSON _typed TYPE "${_reply}" state overlay module_toolbar last_press typed)
    if(NOT _field STREQUAL "NULL" OR NOT _typed STREQUAL "NULL")
      message(FATAL_ERROR "Escape left the text field (${_field}) or wrote its text (${_typed}): ${_reply}")
    endif()
  endif()
  if(_action STREQUAL "wait" AND _reply MATCHES "\"state\":")
    string(JSON _element GET "${_reply}" state overlay module_toolbar element)
    string(JSON _title GET "${_reply}" state overlay module_toolbar groups 0 title)
    if(NOT _element STREQUAL "dataLabel-0-1" OR NOT _title STREQUAL "Text")
      message(FATAL_ERROR "the selected data label shows no label toolbar: ${_reply}")
    endif()
  endif()
endforeach()
# A press on the series table's label cell only opens its text field.
if(NOT _written STREQUAL "ON;ON;ON;ON;ON;OFF;ON;no_control")
  message(FATAL_ERROR "presses written: ${_written}\n${out}\n${err}")
endif()
if(NOT EXISTS label_toolbar.png)
  message(FATAL_ERROR "label_toolbar.png was not written")
endif()

execute_process(COMMAND ${KG_TOOL} charts after.pptx OUTPUT_VARIABLE charts)
string(JSON bar GET "${charts}" charts 0 document)
string(JSON parts GET "${bar}" annotations dataLabels labelParts)
# The label's offset as fractions of the plot (653.58 by 396 chart pixels):
# 30.67 px right, 20 up.
string(JSON dx GET "${bar}" bar series 1 overrides 0 dataLabel manualPlacement dxRatio)
string(JSON dy GET "${bar}" bar series 1 overrides 0 dataLabel manualPlacement dyRatio)
string(JSON dash GET "${bar}" annotations levelLines L1 dashArray)
string(JSON width GET "${bar}" annotations levelLines L1 width)
string(JSON colour GET "${bar}" legend colors 0)
string(JSON waterfall GET "${charts}" charts 1 document)
string(JSON total GET "${waterfall}" waterfall columns 1 isTotal)
string(JSON total_label GET "${waterfall}" waterfall totalLegendLabel)
string(REGEX REPLACE "[ \n]" "" parts "${parts}")
if(NOT parts STREQUAL [=[["absolute","percentage"]]=] OR dx LESS 0.04691 OR dx GREATER 0.04693
   OR dy LESS -0.050506 OR dy GREATER -0.050504
   OR NOT dash STREQUAL "5,5" OR NOT width EQUAL 2 OR NOT colour STREQUAL "#6D6D6D" OR NOT total
   OR NOT total_label STREQUAL "Sum")
  message(FATAL_ERROR "the saved documents miss a change: parts ${parts}, label at ${dx}, ${dy}, level line "
                      "${dash} ${width}, colour ${colour}, column 1 total ${total}, total label ${total_label}")
endif()

# The drawn shapes: the moved label shows value and share, the level line is
# dashed and wider (2 px, 1.5 pt), the first series' segments are grey
# (#6D6D6D is 7171437 as Office's BGR number), the waterfall's second column
# is a total bar.
function(shape_named deck slide name out)
  execute_process(COMMAND ${KG_TOOL} shapes ${deck} ${slide} OUTPUT_VARIABLE shapes)
  string(JSON n LENGTH "${shapes}" 0 items)
  math(EXPR last "${n} - 1")
  foreach(i RANGE ${last})
    string(JSON shape_name GET "${shapes}" 0 items ${i} name)
    if(shape_name STREQUAL name)
      string(JSON shape GET "${shapes}" 0 items ${i})
      set(${out} "${shape}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "slide ${slide} of ${deck} has no shape ${name}")
endfunction()
shape_named(after.pptx 1 dataLabel-0-1 label)
string(JSON label_text GET "${label}" text runs 0 text)
shape_named(after.pptx 1 annotation-hll-line-L1-line line)
string(JSON line_dash GET "${line}" line dashStyle)
string(JSON line_weight GET "${line}" line weight)
shape_named(after.pptx 1 segment-1-0 segment)
string(JSON segment_fill GET "${segment}" fill color rgb)
shape_named(after.pptx 2 segment-1-total column)
if(NOT label_text STREQUAL "15\n60%" OR line_dash EQUAL 1 OR NOT line_weight EQUAL 1.5
   OR NOT segment_fill EQUAL 7171437)
  message(FATAL_ERROR "the drawing misses a change: label \"${label_text}\", level line dash ${line_dash} "
                      "weight ${line_weight}, segment fill ${segment_fill}")
endif()

# One undo entry per press: an undo takes the column type back.
file(WRITE undo.jsonl [=[
{"action": "slide", "index": 2}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "toolbar", "control": "generalChart.columnProperties.1.type.total"}
{"action": "wait", "ms": 50}
{"action": "undo"}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx undo.jsonl --out undone.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"action\":\"undo\",[^\n]*\"undo_entries\":1,\"undone\":true")
  message(FATAL_ERROR "the toolbar press is not one undo entry (${rc}):\n${out}\n${err}")
endif()
execute_process(COMMAND ${KG_TOOL} charts undone.pptx OUTPUT_VARIABLE charts)
string(JSON columns ERROR_VARIABLE none GET "${charts}" charts 1 document waterfall columns 1)
if(NOT none STREQUAL "NOTFOUND" AND columns MATCHES "isTotal\": *true")
  message(FATAL_ERROR "after the undo column 1 is still a total: ${columns}")
endif()
