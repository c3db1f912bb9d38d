# A sheet has one background. From a package whose sheet has a background
# of its own (its `picture` element, made here from a book of ours), a
# background set here replaces it, and a package that also has a picture
# over its cells marked as the background (as a save wrote such a book
# before) keeps that one, set here last, and drops its own, named in a
# warning. A package's own background goes through the program's own book
# file into the next package. LibreOffice Calc
# finds the one background in each book kg-sheet wrote: behind the cells
# (its page style's picture) or over them (scripts/calc_sheet_backgrounds.py;
# Calc's answer, taken once, is data/calc_one_background.calc.json).
require_calc_bridge("the Calc check of a sheet's one background")
file(REMOVE_RECURSE own both)
file(REMOVE mine.json mine.xlsx own.xlsx both.xlsx replaced.xlsx kept.xlsx own.json via_json.xlsx own.calc.json
     replaced.calc.json kept.calc.json via_json.calc.json)
set(_png "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/background.jsonl"
"{\"command\": \"pageLayout.background\", \"args\": {\"base64\": \"${_png}\", \"width\": 11, \"height\": 11}}
")
expect_run(ARGS new mine.json EXIT 0)
expect_run(ARGS exec mine.json --script background.jsonl EXIT 0)
expect_run(ARGS convert mine.json mine.xlsx EXIT 0)

# The package's parts, changed and packed again.
set(_rels_type "http://schemas.openxmlformats.org/officeDocument/2006/relationships")
function(repack dir out)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "../${out}" --format=zip "[Content_Types].xml" _rels docProps xl
                  WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/${dir}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not pack ${out}")
  endif()
endfunction()
function(edit path from to)
  file(READ "${CMAKE_CURRENT_BINARY_DIR}/${path}" _text)
  string(FIND "${_text}" "${from}" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "${path} lacks ${from}:\n${_text}")
  endif()
  string(REPLACE "${from}" "${to}" _text "${_text}")
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/${path}" "${_text}")
endfunction()

# own.xlsx: the picture is the sheet's own background, as Excel keeps one.
file(ARCHIVE_EXTRACT INPUT mine.xlsx DESTINATION own)
edit(own/xl/worksheets/sheet1.xml "<drawing r:id=\"rId1\"/>" "<picture r:id=\"rId1\"/>")
edit(own/xl/worksheets/_rels/sheet1.xml.rels "${_rels_type}/drawing\" Target=\"../drawings/drawing1.xml\""
     "${_rels_type}/image\" Target=\"../media/image1.png\"")
file(REMOVE_RECURSE own/xl/drawings)
file(READ "${CMAKE_CURRENT_BINARY_DIR}/own/[Content_Types].xml" _types)
string(REGEX REPLACE "<Override PartName=\"/xl/drawings/drawing1.xml\"[^>]*/>" "" _types "${_types}")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/own/[Content_Types].xml" "${_types}")
repack(own own.xlsx)

# both.xlsx: the picture over the cells and the same picture behind them.
file(ARCHIVE_EXTRACT INPUT mine.xlsx DESTINATION both)
edit(both/xl/worksheets/sheet1.xml "<drawing r:id=\"rId1\"/>" "<drawing r:id=\"rId1\"/><picture r:id=\"rId9\"/>")
edit(both/xl/worksheets/_rels/sheet1.xml.rels "</Relationships>"
     "<Relationship Id=\"rId9\" Type=\"${_rels_type}/image\" Target=\"../media/image1.png\"/></Relationships>")
repack(both both.xlsx)

expect_run(ARGS exec own.xlsx --script background.jsonl --out replaced.xlsx EXIT 0)
expect_run(ARGS convert both.xlsx kept.xlsx EXIT 0 STDERR
  "^kg-sheet: warning: sheet \"Sheet1\" has two backgrounds: its own background picture was dropped, and the picture over its cells marked as its background is kept\n$")
expect_run(ARGS convert own.xlsx own.json EXIT 0)
expect_run(ARGS convert own.json via_json.xlsx EXIT 0)

calc_script(calc_sheet_backgrounds.py ARGS own.xlsx own.calc.json - replaced.xlsx replaced.calc.json kept.xlsx kept.calc.json
            via_json.xlsx via_json.calc.json
            OUTPUTS own.calc.json replaced.calc.json kept.calc.json via_json.calc.json FAILURE "Calc could not read the books")
file(READ "${CMAKE_CURRENT_BINARY_DIR}/own.calc.json" _own)
file(READ "${CMAKE_CURRENT_BINARY_DIR}/replaced.calc.json" _replaced)
file(READ "${CMAKE_CURRENT_BINARY_DIR}/kept.calc.json" _kept)
file(READ "${CMAKE_CURRENT_BINARY_DIR}/via_json.calc.json" _via_json)
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/found.calc.json"
     "{\"own\": ${_own}, \"replaced\": ${_replaced}, \"kept\": ${_kept}, \"via_json\": ${_via_json}}\n")
calc_report_same("${CMAKE_CURRENT_LIST_DIR}/data/calc_one_background.calc.json" found.calc.json
                 "Calc finds other backgrounds in the books")
