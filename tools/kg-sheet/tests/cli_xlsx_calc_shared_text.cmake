# One shared string longer than a cell holds, used by many cells: kg-sheet
# cuts it once to 32,767 characters (UTF-16 units, a CJK character one),
# writes it once in the shared strings of what it saves, and LibreOffice
# Calc reads every cell's text whole from that file.
include(${CMAKE_CURRENT_LIST_DIR}/one_sheet_book.cmake)
require_calc_bridge("the shared long text through Calc")
file(REMOVE_RECURSE book book.xlsx ours.xlsx ours calc)

set(_cells 200)
# "Umsatz 売上 ": ten UTF-16 units in 14 bytes; 4,000 of them are 40,000.
string(REPEAT "Umsatz 売上 " 4000 _long)
# The cut: 3,276 whole units (32,760) and the 7 of "Umsatz ".
math(EXPR _cut_bytes "3276 * 14 + 7")
string(SUBSTRING "${_long}" 0 ${_cut_bytes} _cut)

set(_rows "")
foreach(_r RANGE 1 ${_cells})
  string(APPEND _rows "<row r=\"${_r}\"><c r=\"A${_r}\" t=\"s\"><v>0</v></c></row>")
endforeach()
kg_one_sheet_book(book.xlsx "<si><t xml:space=\"preserve\">${_long}</t></si>" "${_rows}")

expect_run(ARGS convert book.xlsx ours.xlsx EXIT 0 STDOUT "each was cut to 32,767")

# Written once: the shared strings hold the cut text one time.
file(ARCHIVE_EXTRACT INPUT ours.xlsx DESTINATION ours)
file(READ ours/xl/sharedStrings.xml _sst)
string(LENGTH "${_sst}" _sst_bytes)
math(EXPR _twice "2 * ${_cut_bytes}")
if(_sst_bytes GREATER _twice OR NOT _sst MATCHES "uniqueCount=\"1\"")
  message(FATAL_ERROR "the shared text is not written once: ${_sst_bytes} bytes of shared strings")
endif()

# Calc reads every cell whole: its text export is the cut text on each row.
soffice_convert(FILTER "csv:Text - txt - csv (StarCalc):44,34,76" OUTDIR calc INPUTS ours.xlsx OUTPUTS calc/ours.csv
                TIMEOUT 300)
file(READ calc/ours.csv _csv)
string(REPEAT "${_cut}\n" ${_cells} _expected)
if(NOT _csv STREQUAL _expected)
  string(LENGTH "${_csv}" _got)
  string(LENGTH "${_expected}" _want)
  message(FATAL_ERROR "Calc's text of the cells differs: ${_got} bytes, expected ${_want}")
endif()
