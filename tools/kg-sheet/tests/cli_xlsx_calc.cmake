# The real consumer: LibreOffice Calc opens the packages kg-sheet writes.
# 1. A book Calc made, read and written by kg-sheet, then opened and saved by
#    Calc, shows every cell as the original does (values, display texts).
# 2. The same book with every cached formula value removed (and a full
#    calculation asked on load) is calculated by Calc; its values equal
#    those kg-sheet calculates.
# 3. Cell notes kg-sheet writes (from a book of notes Calc made) are notes in
#    Calc: the same texts, the shown one still shown.
# The three books go through one start of Calc.
require_calc_bridge("the Calc round trip")

get_filename_component(_data "${CMAKE_CURRENT_LIST_DIR}/../../../components/engine/tests/data/xlsx" ABSOLUTE)
set(_book "${_data}/calc_book.xlsx")
file(REMOVE_RECURSE calc plain ours.xlsx plain.xlsx recalc.xlsx notes notes.xlsx)

# The cells kg-sheet reads in RANGE of BOOK, as its JSON answer.
function(cells_of book range var)
  execute_process(COMMAND ${KG_TOOL} cells "${book}" "${range}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cells ${book} ${range}: exit ${rc}\n${err}")
  endif()
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

set(_ranges "Values!A1:C5" "Formulas!A1:B8" "'Third sheet'!A1:A1")

# The books Calc opens and saves as calc/<name>.xlsx: what kg-sheet writes
# (1), the same without cached values (2), the notes (3).
expect_run(ARGS convert "${_book}" ours.xlsx EXIT 0 STDOUT "\"sheets\": 3")
file(ARCHIVE_EXTRACT INPUT ours.xlsx DESTINATION plain)
file(GLOB _sheets plain/xl/worksheets/*.xml)
foreach(_sheet IN LISTS _sheets)
  file(READ "${_sheet}" _xml)
  string(REGEX REPLACE "</f><v>[^<]*</v>" "</f>" _xml "${_xml}")
  string(REGEX REPLACE " t=\"(str|b|e)\"(><f>)" "\\2" _xml "${_xml}")
  file(WRITE "${_sheet}" "${_xml}")
endforeach()
file(READ plain/xl/workbook.xml _wb)
string(REPLACE "<calcPr calcId=\"191029\"" "<calcPr calcId=\"191029\" fullCalcOnLoad=\"1\"" _wb "${_wb}")
file(WRITE plain/xl/workbook.xml "${_wb}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ../plain.xlsx --format=zip "[Content_Types].xml" _rels docProps xl
                WORKING_DIRECTORY plain RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not zip the book without cached values")
endif()
expect_run(ARGS convert "${_data}/calc_notes.xlsx" notes.xlsx EXIT 0 STDOUT "\"sheets\": 1")
soffice_convert(FILTER "xlsx:Calc MS Excel 2007 XML" OUTDIR calc INPUTS ours.xlsx plain.xlsx notes.xlsx
                OUTPUTS calc/ours.xlsx calc/plain.xlsx calc/notes.xlsx TIMEOUT 300)

# 1. What kg-sheet writes, Calc opens and saves again without loss.
foreach(_range IN LISTS _ranges)
  cells_of("${_book}" "${_range}" _original)
  cells_of(calc/ours.xlsx "${_range}" _through_calc)
  if(NOT _original STREQUAL _through_calc)
    message(FATAL_ERROR "${_range} differs after kg-sheet and Calc:\n${_original}\n---\n${_through_calc}")
  endif()
endforeach()

# 2. Calc calculates our formulas; kg-sheet calculates them too.
expect_run(ARGS calc "${_book}" --out recalc.xlsx EXIT 0)
foreach(_range IN LISTS _ranges)
  cells_of(recalc.xlsx "${_range}" _ours)
  cells_of(calc/plain.xlsx "${_range}" _calcs)
  if(NOT _ours STREQUAL _calcs)
    message(FATAL_ERROR "${_range}: Calc's values differ from kg-sheet's:\n${_ours}\n---\n${_calcs}")
  endif()
endforeach()

# 3. Notes through kg-sheet and Calc.
file(ARCHIVE_EXTRACT INPUT calc/notes.xlsx DESTINATION notes)
file(READ notes/xl/comments1.xml _comments)
file(READ notes/xl/drawings/vmlDrawing1.vml _vml)
foreach(_text IN ITEMS "ref=\"A1\"" "first note" "ref=\"C3\"" "two&#10;lines" "ref=\"B10\"" "last &amp; &lt;marked&gt;")
  string(FIND "${_comments}" "${_text}" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "Calc lost the note text ${_text}:\n${_comments}")
  endif()
endforeach()
foreach(_box IN ITEMS "<x:Row>0</x:Row><x:Column>0</x:Column><x:Visible/>" "<x:Row>2</x:Row><x:Column>2</x:Column></x:ClientData>")
  string(FIND "${_vml}" "${_box}" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "Calc shows the notes differently (${_box} missing):\n${_vml}")
  endif()
endforeach()
