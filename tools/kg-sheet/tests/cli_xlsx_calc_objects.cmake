# Embedded objects and form controls survive kg-sheet and open in Calc: the
# book of sheet_objects.xlsx (scripts/gen-xlsx-objects-fixture.py: a note, an
# embedded worksheet with its preview, a check box on A11 linked to C1 and a
# button in one legacy drawing) is converted, and edited and saved as the
# window's engine saves it: a cell typed ("edited"), two rows and a column
# inserted before everything ("moved"), the first row deleted ("gone": the
# note and the check box's linked cell with it). The saved packages hold the
# objects' parts and the sheet's lists of them; Calc opens them and finds
# the objects as it finds them in the fixture itself, moved with their
# cells, and the check box linked to C1, to D3 when moved, and to nothing
# when its cell is gone.
require_calc_bridge("the Calc check of embedded objects and controls")

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(_data "${_root}/components/engine/tests/data/xlsx")
file(REMOVE_RECURSE ours.xlsx edited.xlsx moved.xlsx gone.xlsx ours.json edited.json moved.json gone.json ours edited
                   moved gone)

# Nothing is lost, so nothing is warned of.
expect_run(ARGS convert "${_data}/sheet_objects.xlsx" ours.xlsx EXIT 0 STDOUT "\"sheets\": 1" STDERR "^$")
file(WRITE edit.jsonl "{\"command\": \"cell.set\", \"args\": {\"cell\": \"A3\", \"input\": \"5\"}}\n")
expect_run(ARGS exec ours.xlsx --script edit.jsonl --out edited.xlsx EXIT 0 STDOUT "\"saved\":true")
file(WRITE move.jsonl "{\"command\": \"home.insertRows\", \"args\": {\"rows\": \"1:2\"}}\n"
                      "{\"command\": \"home.insertColumns\", \"args\": {\"cols\": \"A:A\"}}\n")
expect_run(ARGS exec ours.xlsx --script move.jsonl --out moved.xlsx EXIT 0 STDOUT "\"saved\":true")
file(WRITE gone.jsonl "{\"command\": \"home.deleteRows\", \"args\": {\"rows\": \"1:1\"}}\n")
expect_run(ARGS exec ours.xlsx --script gone.jsonl --out gone.xlsx EXIT 0 STDOUT "\"saved\":true")

# The check box's link in its property part and in the legacy drawing (a
# link without its cell leaves the drawing), and its anchor there.
set(_link_ours "fmlaLink=\"$C$1\"" "<x:FmlaLink>$C$1</x:FmlaLink>" "<x:Anchor>0, 0, 10, 0, 2, 0, 11, 0</x:Anchor>")
set(_link_edited ${_link_ours})
set(_link_moved "fmlaLink=\"$D$3\"" "<x:FmlaLink>$D$3</x:FmlaLink>" "<x:Anchor>1, 0, 12, 0, 3, 0, 13, 0</x:Anchor>")
set(_link_gone "fmlaLink=\"#REF!\"" "<x:Anchor>0, 0, 9, 0, 2, 0, 10, 0</x:Anchor>")

foreach(_book ours edited moved gone)
  file(ARCHIVE_EXTRACT INPUT ${_book}.xlsx DESTINATION ${_book})
  foreach(_part xl/embeddings/Microsoft_Excel_Worksheet.xlsx xl/ctrlProps/ctrlProp1.xml xl/ctrlProps/ctrlProp2.xml
                xl/drawings/_rels/vmlDrawing1.vml.rels)
    if(NOT EXISTS "${CMAKE_CURRENT_BINARY_DIR}/${_book}/${_part}")
      message(FATAL_ERROR "${_book}.xlsx lacks ${_part}")
    endif()
  endforeach()
  file(READ ${_book}/xl/worksheets/sheet1.xml _sheet)
  foreach(_want "<oleObjects " "progId=\"Excel.Sheet.12\" shapeId=\"1026\"" "<control shapeId=\"1027\""
                "<control shapeId=\"1028\"")
    string(FIND "${_sheet}" "${_want}" _at)
    if(_at EQUAL -1)
      message(FATAL_ERROR "${_book}.xlsx: the sheet lacks ${_want}:\n${_sheet}")
    endif()
  endforeach()
  file(READ ${_book}/xl/drawings/vmlDrawing1.vml _vml)
  file(READ ${_book}/xl/ctrlProps/ctrlProp1.xml _props)
  set(_drawn "id=\"_x0000_s1026\"" "ObjectType=\"Checkbox\"" "ObjectType=\"Button\"")
  if(NOT _book STREQUAL "gone")
    list(APPEND _drawn "ObjectType=\"Note\"")
  endif()
  foreach(_want ${_drawn} ${_link_${_book}})
    string(FIND "${_vml}${_props}" "${_want}" _at)
    if(_at EQUAL -1)
      message(FATAL_ERROR "${_book}.xlsx: the legacy drawing and the check box's part lack ${_want}:\n${_vml}\n${_props}")
    endif()
  endforeach()
  if(_book STREQUAL "gone" AND _vml MATCHES "FmlaLink")
    message(FATAL_ERROR "gone.xlsx: the legacy drawing keeps a link without its cell:\n${_vml}")
  endif()
endforeach()

# Calc's shapes of the books, read in one office: kind in draw-page order,
# the cells under the objects' corners, the check box's link and the notes.
calc_script(calc_sheet_objects.py ARGS ours.xlsx ours.json - edited.xlsx edited.json moved.xlsx moved.json gone.xlsx gone.json
            OUTPUTS ours.json edited.json moved.json gone.json FAILURE "Calc could not read the saved books")
# As Calc finds them in the fixture itself (its drawing page there: the
# object's preview, two control shapes and the note's caption), the objects
# on their anchors' cells, moved by the edits (the note's box keeps its
# place): the object's corner lies on D3, where the package anchors it, as
# the sheet gives its default column width (without it Calc took its own,
# and the corner fell a hair into C).
set(_kinds_ours "GraphicObjectShape;ControlShape;ControlShape;CaptionShape")
set(_cells_ours "D3;A11;A13")
set(_check_ours "C1")
foreach(_what kinds cells check)
  set(_${_what}_edited "${_${_what}_ours}")
endforeach()
set(_kinds_moved "${_kinds_ours}")
set(_cells_moved "E5;B13;B15")
set(_check_moved "D3")
set(_kinds_gone "GraphicObjectShape;ControlShape;ControlShape")
set(_cells_gone "D2;A10;A12")
set(_check_gone "none")
foreach(_book ours edited moved gone)
  file(READ ${_book}.json _calc)
  string(JSON _n LENGTH "${_calc}" shapes)
  set(_kinds "")
  set(_cells "")
  math(EXPR _last "${_n} - 1")
  foreach(_i RANGE ${_last})
    string(JSON _kind GET "${_calc}" shapes ${_i} kind)
    list(APPEND _kinds "${_kind}")
    if(_i LESS 3)
      string(JSON _cell GET "${_calc}" shapes ${_i} cell)
      list(APPEND _cells "${_cell}")
    endif()
  endforeach()
  string(JSON _check ERROR_VARIABLE _unlinked GET "${_calc}" shapes 1 link)
  if(_unlinked)
    set(_check "none")
  endif()
  string(JSON _comments GET "${_calc}" comments)
  set(_note "A note beside the controls")
  if(_book STREQUAL "gone")
    set(_note "^\\[\\]$")
  endif()
  if(NOT _kinds STREQUAL _kinds_${_book} OR NOT _cells STREQUAL _cells_${_book} OR NOT _check STREQUAL _check_${_book}
     OR NOT _comments MATCHES "${_note}")
    message(FATAL_ERROR "Calc finds other objects in ${_book}.xlsx:\nexpected ${_kinds_${_book}} on "
                        "${_cells_${_book}}, the check box linked to ${_check_${_book}} and the note ${_note}\n"
                        "found ${_kinds} on ${_cells}, linked to ${_check}, ${_comments}")
  endif()
endforeach()
