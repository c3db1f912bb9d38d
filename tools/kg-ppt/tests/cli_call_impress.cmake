# kg-ppt call: a new deck built with the automation object's operations
# alone (text boxes, shapes, a line, a command batch of fills, formats,
# moves and arrangement, find and replace, new and moved slides), each
# effect checked in `kg-ppt dump`, then the deck opened in LibreOffice
# Impress. Hostile requests are refused and leave the file as it was.
set(KG_CALL_DECK calls.pptx)
include(${CMAKE_CURRENT_LIST_DIR}/call_script.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/impress_pdf.cmake)

file(REMOVE calls.pptx calls.pdf)
file(GLOB _old page-*.pgm)
if(_old)
  file(REMOVE ${_old})
endif()

# shape_of(<var> <slide index from 0> <shape id>): the shape's dump.
function(shape_of var slide id)
  execute_process(COMMAND ${KG_TOOL} dump calls.pptx OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
  # The slide's shapes alone are read for each shape: CMake parses the
  # whole text again at every lookup.
  string(JSON _shapes GET "${dump}" slides ${slide} shapes)
  string(JSON _n LENGTH "${_shapes}")
  math(EXPR _last "${_n} - 1")
  foreach(_i RANGE ${_last})
    string(JSON _id GET "${_shapes}" ${_i} id)
    if(_id EQUAL ${id})
      string(JSON _shape GET "${_shapes}" ${_i})
      set(${var} "${_shape}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no shape ${id} on slide ${slide}")
endfunction()

expect_run(ARGS new calls.pptx --slides 2 EXIT 0)

# Slide 1: a title in two runs, a filled shape with text, an arrow.
call(_r AddTextBox [=[{"index": 1, "x": 40, "y": 30, "w": 880, "h": 60, "name": "Title",
  "runs": [{"text": "Revenue ", "bold": true, "size": 32}, {"text": "by region", "size": 32, "colour": "#C00000"}]}]=])
string(JSON _title GET "${_r}" shape shape_id)
call(_r AddShape [=[{"index": 1, "preset": "roundRect", "x": 60, "y": 140, "w": 260, "h": 120, "fill": "#0063B1", "line": "none", "text": "North: revenue up 12%"}]=])
string(JSON _box GET "${_r}" shape shape_id)
call(_r AddShape [=[{"index": 1, "preset": "ellipse", "x": 400, "y": 140, "w": 160, "h": 120, "fill": "#FFC000", "text": "South"}]=])
string(JSON _oval GET "${_r}" shape shape_id)
call(_r AddLine [=[{"index": 1, "x1": 320, "y1": 200, "x2": 400, "y2": 200, "colour": "#404040", "weight": 2, "arrow": "end"}]=])
string(JSON _line GET "${_r}" shape shape_id)

# A batch: formats, a rotation, a move, alignment, then a group.
call(_r RunCommands "{\"index\": 1, \"commands\": [
  {\"command\": \"format.size\", \"args\": {\"ids\": [${_box}, ${_oval}], \"size\": 20}},
  {\"command\": \"format.color\", \"args\": {\"ids\": [${_box}], \"color\": \"#FFFFFF\"}},
  {\"command\": \"format.alignCenter\", \"args\": {\"ids\": [${_box}, ${_oval}]}},
  {\"command\": \"shape.rotate\", \"args\": {\"ids\": [${_oval}], \"deg\": 10}},
  {\"command\": \"shape.move\", \"args\": {\"ids\": [${_oval}], \"dy\": 40}},
  {\"command\": \"shape.line\", \"args\": {\"ids\": [${_oval}], \"color\": \"#7F6000\", \"width\": 3, \"dash\": \"dash\"}},
  {\"command\": \"arrange.align\", \"args\": {\"ids\": [${_title}], \"edge\": \"center\"}},
  {\"command\": \"arrange.group\", \"args\": {\"ids\": [${_box}, ${_line}]}}]}")
string(JSON _ran GET "${_r}" ran)
expect_equal("commands run" "${_ran}" 8)
string(JSON _group GET "${_r}" results 7 result group_id)

# Find and replace across the deck.
call(_r ReplaceText [=[{"find": "revenue", "replace": "Sales"}]=])
string(JSON _replaced GET "${_r}" replaced)
expect_equal("replacements" "${_replaced}" 2)

# Slide 2: a text box and a table with a filled and a merged cell, a fade
# transition, its own background, an animation and speaker notes; then a
# third slide moved first.
call(_r AddTextBox [=[{"index": 2, "x": 60, "y": 60, "w": 500, "text": "Second slide\nwith two paragraphs", "align": "right"}]=])
string(JSON _second GET "${_r}" shape shape_id)
call(_r InsertTable [=[{"index": 2, "rows": 3, "cols": 3, "x": 60, "y": 200, "w": 600,
  "data": [["Region", "Q1", "Q2"], ["North", 12, 14], ["South", 9.5, null]]}]=])
string(JSON _table GET "${_r}" shape shape_id)
call(_r RunCommands "{\"index\": 2, \"commands\": [
  {\"command\": \"table.cellFill\", \"args\": {\"id\": ${_table}, \"cells\": [[1, 1]], \"color\": \"#FFC000\"}},
  {\"command\": \"table.merge\", \"args\": {\"id\": ${_table}, \"from\": [2, 1], \"to\": [2, 2]}},
  {\"command\": \"table.rowHeight\", \"args\": {\"id\": ${_table}, \"row\": 0, \"height\": 40}},
  {\"command\": \"transition.set\", \"args\": {\"kind\": \"fade\", \"duration\": 1500}},
  {\"command\": \"design.background\", \"args\": {\"color\": \"#EEF3FA\"}},
  {\"command\": \"animation.add\", \"args\": {\"ids\": [${_second}, ${_table}], \"effect\": \"fade\", \"start\": \"afterPrevious\"}}]}")
call(_r SetNotes [=[{"index": 2, "text": "Speak to the table\nthen move on"}]=])
string(JSON _chars GET "${_r}" notes_chars)
expect_equal("notes characters" "${_chars}" 31)
call(_r AddSlide [=[{"layout": "Title Only", "title": "Plan"}]=])
call(_r AddTextBox [=[{"index": 3, "x": 60, "y": 200, "w": 800, "text": "Agenda", "size": 40, "bold": true}]=])
call(_r MoveSlide [=[{"index": 3, "to_index": 1}]=])
string(JSON _moved GET "${_r}" index)
expect_equal("moved slide index" "${_moved}" 1)

# What each step left in the model (slide 1 is now the agenda).
execute_process(COMMAND ${KG_TOOL} dump calls.pptx OUTPUT_VARIABLE _dump)
string(JSON _slides LENGTH "${_dump}" slides)
expect_equal("slides" "${_slides}" 3)
string(JSON _plan GET "${_dump}" slides 0 shapes 0 text runs 0 text)
string(JSON _agenda GET "${_dump}" slides 0 shapes 1 text runs 0 text)
expect_equal("title placeholder's text" "${_plan}" "Plan")
expect_equal("agenda text" "${_agenda}" "Agenda")
shape_of(_t 1 ${_title})
string(JSON _run0 GET "${_t}" text runs 0 text)
string(JSON _bold0 GET "${_t}" text runs 0 font bold)
string(JSON _red GET "${_t}" text runs 1 font color rgb)
expect_equal("title's first run" "${_run0}" "Sales ")
expect_equal("title's first run is bold" "${_bold0}" ON)
expect_equal("title's second run colour (#C00000)" "${_red}" 192)
string(JSON _left GET "${_t}" left)
expect_equal("centred title left" "${_left}" 40.0)
shape_of(_o 1 ${_oval})
string(JSON _rot GET "${_o}" rotation)
string(JSON _top GET "${_o}" top)
string(JSON _dash GET "${_o}" line dashStyle)
string(JSON _size GET "${_o}" text runs 0 font size)
string(JSON _align GET "${_o}" text alignment)
expect_equal("oval rotation" "${_rot}" 10.0)
expect_equal("oval top" "${_top}" 180.0)
expect_equal("oval dash" "${_dash}" 4)
expect_equal("oval text size" "${_size}" 20.0)
expect_equal("oval alignment" "${_align}" 2)
string(JSON _cells GET "${_dump}" slides 2 shapes 1 table cells)
string(JSON _q2 GET "${_cells}" 1 2 text)
string(JSON _half GET "${_cells}" 2 1 text)
string(JSON _gold GET "${_cells}" 1 1 fill rgb)
string(JSON _span GET "${_cells}" 2 1 span 1)
string(JSON _row0 GET "${_dump}" slides 2 shapes 1 table rowHeights 0)
expect_equal("table cell" "${_q2}" 14)
expect_equal("table cell from a number" "${_half}" 9.5)
expect_equal("filled cell (#FFC000)" "${_gold}" 49407)
expect_equal("merged cells" "${_span}" 2)
expect_equal("first row height" "${_row0}" 40.0)
string(JSON _effect GET "${_dump}" slides 2 transition entryEffect)
string(JSON _duration GET "${_dump}" slides 2 transition duration)
string(JSON _bg GET "${_dump}" slides 2 background color rgb)
string(JSON _animations LENGTH "${_dump}" slides 2 animations)
string(JSON _after GET "${_dump}" slides 2 animations 1 trigger)
string(JSON _notes GET "${_dump}" slides 2 notes)
expect_equal("fade transition" "${_effect}" 3849)
expect_equal("transition duration" "${_duration}" 1.5)
expect_equal("background (#EEF3FA)" "${_bg}" 16446446)
expect_equal("animations" "${_animations}" 2)
expect_equal("second animation after the first" "${_after}" 3)
expect_equal("notes" "${_notes}" "Speak to the table\rthen move on")
string(JSON _layout GET "${_dump}" slides 0 layout)
expect_equal("Title Only slide's layout" "${_layout}" 11)

# Pictures of slides: one through RenderSlide, all through a PNG export.
call(_r RenderSlide [=[{"index": 3, "width": 640}]=])
string(JSON _png GET "${_r}" path)
string(JSON _png_h GET "${_r}" height)
expect_equal("rendered height" "${_png_h}" 360)
file(READ "${_png}" _sig LIMIT 4 HEX)
expect_equal("a PNG file" "${_sig}" 89504e47)
file(REMOVE "${_png}")
file(REMOVE_RECURSE pictures)
call(_r Export [=[{"path": "pictures", "format": "png", "width": 960}]=])
string(JSON _files LENGTH "${_r}" files)
expect_equal("exported pictures" "${_files}" 3)

shape_of(_g 1 ${_group})
string(JSON _members LENGTH "${_g}" items)
expect_equal("group members" "${_members}" 2)
string(JSON _box_text GET "${_g}" items 0 text runs 0 text)
string(JSON _box_fill GET "${_g}" items 0 fill color rgb)
string(JSON _box_colour GET "${_g}" items 0 text runs 0 font color rgb)
expect_equal("box text" "${_box_text}" "North: Sales up 12%")
expect_equal("box fill (#0063B1)" "${_box_fill}" 11625216)
expect_equal("box text colour" "${_box_colour}" 16777215)
string(JSON _arrow GET "${_g}" items 1 line endArrowhead)
expect_equal("line's end arrowhead" "${_arrow}" 2)

# Hostile requests: refused with exit 1, the file untouched.
file(SHA256 calls.pptx _before)
expect_run(ARGS call calls.pptx RunCommands [=[{"index": 1, "commands": [{"command": "shape.fill"}, {"command": "system.exec"}]}]=]
           EXIT 1 STDOUT "commands\\[1\\]: \\\\\"system.exec\\\\\" is not a command here")
string(REPEAT "[" 80 _open)
string(REPEAT "]" 80 _close)
expect_run(ARGS call calls.pptx InspectSlide "${_open}${_close}" EXIT 1 STDOUT "not valid JSON")
expect_run(ARGS call calls.pptx AddShape [=[{"index": "1", "preset": 5}]=] EXIT 1 STDOUT "give slide_id")
expect_run(ARGS call calls.pptx InsertPicture [=[{"index": 1, "path": "/dev/zero"}]=] EXIT 1 STDOUT "not_allowed")
expect_run(ARGS call calls.pptx OpenPresentation [=[{"path": "//server/share/deck.pptx"}]=] EXIT 1 STDOUT "not_allowed")
expect_run(ARGS call calls.pptx SavePresentation [=[{"path": "calls.pptx"}]=] EXIT 1 STDOUT "is open in PowerPoint")
expect_run(ARGS call calls.pptx Export [=[{"path": "calls.pptx", "format": "pptx"}]=] EXIT 1 STDOUT "is open in PowerPoint")
expect_run(ARGS call calls.pptx DeleteShapes [=[{"index": 2, "shape_ids": [99]}]=] EXIT 1 STDOUT "no shape with id 99")
expect_run(ARGS call calls.pptx InsertTable [=[{"index": 2, "rows": 76, "cols": 2}]=] EXIT 1 STDOUT "rows must be 1 to 75")
expect_run(ARGS call calls.pptx RenderSlide [=[{"index": 2, "width": 5000}]=] EXIT 1 STDOUT "width must be a whole number")
expect_run(ARGS call calls.pptx SetNotes [=[{"index": 2, "text": {"deep": [[[]]]}}]=] EXIT 1 STDOUT "text must be text")
file(SHA256 calls.pptx _after)
expect_equal("the deck after refused requests" "${_after}" "${_before}")

# The script action call runs an operation the same way.
file(WRITE call.jsonl "{\"action\": \"call\", \"method\": \"GetSelection\"}\n{\"action\": \"call\", \"method\": \"Select\", \"request\": {\"index\": 2, \"shape_ids\": [${_oval}]}}\n{\"action\": \"call\", \"method\": \"GetSelection\"}\n")
execute_process(COMMAND ${KG_TOOL} script calls.pptx call.jsonl --out scripted.pptx RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"shapes\":\\[{\"name\":\"[^\"]*\",\"shape_id\":${_oval}}\\],\"slide_id\":256,\"type\":\"shapes\"")
  message(FATAL_ERROR "kg-ppt script with call: exit ${rc}\n${out}\n${err}")
endif()

# Impress opens the deck; every slide shows ink.
impress_to_pdf(calls.pptx 3)
impress_pages_inked(calls.pdf page 3)
