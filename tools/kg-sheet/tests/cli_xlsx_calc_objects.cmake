# Embedded objects and form controls survive kg-sheet and open in Calc: the
# book of sheet_objects.xlsx (scripts/gen-xlsx-objects-fixture.py: a note, an
# embedded worksheet with its preview, a linked check box and a button in one
# legacy drawing) is converted, and edited and saved as the window's engine
# saves it. Both saved packages hold the objects' parts and the sheet's
# lists of them; Calc opens both and finds the object, the two controls and
# the note as it finds them in the fixture itself.
require_calc_bridge("the Calc check of embedded objects and controls")

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(_data "${_root}/components/engine/tests/data/xlsx")
file(REMOVE_RECURSE ours.xlsx edited.xlsx ours.json edited.json ours edited)

# Nothing is lost, so nothing is warned of.
expect_run(ARGS convert "${_data}/sheet_objects.xlsx" ours.xlsx EXIT 0 STDOUT "\"sheets\": 1" STDERR "^$")
file(WRITE edit.jsonl "{\"command\": \"cell.set\", \"args\": {\"cell\": \"A3\", \"input\": \"5\"}}\n")
expect_run(ARGS exec ours.xlsx --script edit.jsonl --out edited.xlsx EXIT 0 STDOUT "\"saved\":true")

foreach(_book ours edited)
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
  foreach(_want "id=\"_x0000_s1026\"" "ObjectType=\"Checkbox\"" "<x:FmlaLink>$C$1</x:FmlaLink>"
                "ObjectType=\"Button\"" "ObjectType=\"Note\"")
    string(FIND "${_vml}" "${_want}" _at)
    if(_at EQUAL -1)
      message(FATAL_ERROR "${_book}.xlsx: the legacy drawing lacks ${_want}:\n${_vml}")
    endif()
  endforeach()
endforeach()

# Calc's shapes of both books, read in one office: kind in draw-page order,
# and the notes.
execute_process(COMMAND /usr/bin/python3 "${_root}/scripts/calc_sheet_objects.py" ours.xlsx ours.json -
                        edited.xlsx edited.json
                RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e TIMEOUT 300)
if(NOT rc EQUAL 0 OR NOT EXISTS ours.json OR NOT EXISTS edited.json)
  message(FATAL_ERROR "Calc could not read the saved books: exit ${rc}\n${o}\n${e}")
endif()
# As Calc finds them in the fixture itself (its drawing page there: the
# object's preview, two control shapes and the note's caption).
set(_expected "GraphicObjectShape;ControlShape;ControlShape;CaptionShape")
foreach(_book ours edited)
  file(READ ${_book}.json _calc)
  string(JSON _n LENGTH "${_calc}" shapes)
  set(_kinds "")
  math(EXPR _last "${_n} - 1")
  foreach(_i RANGE ${_last})
    string(JSON _kind GET "${_calc}" shapes ${_i} kind)
    list(APPEND _kinds "${_kind}")
  endforeach()
  string(JSON _comments GET "${_calc}" comments)
  if(NOT _kinds STREQUAL _expected OR NOT _comments MATCHES "A note beside the controls")
    message(FATAL_ERROR "Calc finds other objects in ${_book}.xlsx:\nexpected ${_expected} and the note\n"
                        "found ${_kinds} ${_comments}")
  endif()
endforeach()
