# Workbooks by extension: .json and .xlsx convert into each other, the
# other commands read either, and a damaged package or a format that is
# only imported is refused with a message.
get_filename_component(_data "${CMAKE_CURRENT_LIST_DIR}/../../../components/engine/tests/data" ABSOLUTE)
file(REMOVE book.xlsx back.json bad.xlsx text.xlsx out.xls)
expect_run(ARGS convert "${_data}/io_compact_book.json" book.xlsx EXIT 0 STDOUT "\"written\": \"book.xlsx\"")
expect_run(ARGS convert book.xlsx back.json EXIT 0 STDOUT "\"sheets\": 1")
expect_run(ARGS cells book.xlsx "Data!A1:A2" EXIT 0 STDOUT "\"display\": \"42\"")
expect_run(ARGS calc "${_data}/xlsx/calc_book.xlsx" EXIT 0 STDOUT "\"changed\"")
# A damaged package is refused by the package reader; text under a package's
# name is imported as delimited text.
string(ASCII 80 75 3 4 _zip_signature)
file(WRITE bad.xlsx "${_zip_signature} not a zip")
expect_run(ARGS cells bad.xlsx "A!A1:A1" EXIT 1 STDERR "We can't open 'bad.xlsx': the file is not a valid zip package")
file(WRITE text.xlsx "Region,Sales\nEast,5\n")
expect_run(ARGS cells text.xlsx "text!B2:B2" EXIT 0 STDOUT "\"display\": \"5\"")
expect_run(ARGS convert book.xlsx out.xls EXIT 1 STDERR "are neither opened nor saved")
expect_run(ARGS convert book.xlsx EXIT 2)

# A JSON workbook keeps no spilled arrays: converted to a package, a spilling
# formula is written over its whole range with every spilled value, and the
# functions added to the format later carry the file's names.
file(REMOVE spill.json spill.xlsx)
file(REMOVE_RECURSE spill)
file(COPY_FILE "${CMAKE_CURRENT_LIST_DIR}/data/book.json" spill.json)
file(WRITE spill_steps.jsonl
"{\"command\": \"cell.set\", \"args\": {\"cell\": \"D1\", \"input\": \"=SEQUENCE(3,2)\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"G1\", \"input\": \"=XLOOKUP(3,D1:D3,E1:E3)\"}}
{\"command\": \"cell.set\", \"args\": {\"cell\": \"G2\", \"input\": \"=SUM(D1#)\"}}
")
expect_run(ARGS exec spill.json --script spill_steps.jsonl EXIT 0 STDOUT "\"saved\":true")
expect_run(ARGS convert spill.json spill.xlsx EXIT 0 STDOUT "\"written\": \"spill.xlsx\"")
file(ARCHIVE_EXTRACT INPUT spill.xlsx DESTINATION spill)
file(READ spill/xl/worksheets/sheet1.xml _sheet_xml)
foreach(_piece IN ITEMS "<c r=\"D1\" cm=\"1\"><f t=\"array\" ref=\"D1:E3\">_xlfn.SEQUENCE(3,2)</f><v>1</v></c>"
                        "<c r=\"E3\"><v>6</v></c>" "<f>_xlfn.XLOOKUP(3,D1:D3,E1:E3)</f><v>4</v>"
                        "<f>SUM(_xlfn.ANCHORARRAY(D1))</f><v>21</v>")
  string(FIND "${_sheet_xml}" "${_piece}" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "the package lacks ${_piece}:\n${_sheet_xml}")
  endif()
endforeach()
# Read back without a calculation, the package shows its spilled cells'
# cached values.
expect_run(ARGS cells spill.xlsx "Data!E3:E3" EXIT 0 STDOUT "\"display\": \"6\"")
