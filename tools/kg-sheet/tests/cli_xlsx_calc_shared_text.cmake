# One shared string longer than a cell holds, used by many cells: kg-sheet
# cuts it once to 32,767 characters (UTF-16 units, a CJK character one),
# writes it once in the shared strings of what it saves, and LibreOffice
# Calc reads every cell's text whole from that file.
require_calc_bridge("the shared long text through Calc")
file(REMOVE_RECURSE book book.xlsx ours.xlsx ours calc)

set(_cells 200)
# "Umsatz 売上 ": ten UTF-16 units in 14 bytes; 4,000 of them are 40,000.
string(REPEAT "Umsatz 売上 " 4000 _long)
# The cut: 3,276 whole units (32,760) and the 7 of "Umsatz ".
math(EXPR _cut_bytes "3276 * 14 + 7")
string(SUBSTRING "${_long}" 0 ${_cut_bytes} _cut)

set(_ns "http://schemas.openxmlformats.org/spreadsheetml/2006/main")
set(_rel "http://schemas.openxmlformats.org/officeDocument/2006/relationships")
set(_ct "application/vnd.openxmlformats-officedocument.spreadsheetml")
file(WRITE "book/[Content_Types].xml"
  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
  "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
  "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
  "<Override PartName=\"/xl/workbook.xml\" ContentType=\"${_ct}.sheet.main+xml\"/>"
  "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"${_ct}.worksheet+xml\"/>"
  "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"${_ct}.sharedStrings+xml\"/></Types>")
file(WRITE book/_rels/.rels
  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
  "<Relationship Id=\"rId1\" Type=\"${_rel}/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>")
file(WRITE book/xl/workbook.xml
  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"${_ns}\" xmlns:r=\"${_rel}\">"
  "<sheets><sheet name=\"Texts\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
file(WRITE book/xl/_rels/workbook.xml.rels
  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
  "<Relationship Id=\"rId1\" Type=\"${_rel}/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
  "<Relationship Id=\"rId2\" Type=\"${_rel}/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>")
file(WRITE book/xl/sharedStrings.xml
  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"${_ns}\" count=\"${_cells}\" uniqueCount=\"1\">"
  "<si><t xml:space=\"preserve\">${_long}</t></si></sst>")
set(_rows "")
foreach(_r RANGE 1 ${_cells})
  string(APPEND _rows "<row r=\"${_r}\"><c r=\"A${_r}\" t=\"s\"><v>0</v></c></row>")
endforeach()
file(WRITE book/xl/worksheets/sheet1.xml
  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"${_ns}\"><sheetData>${_rows}</sheetData></worksheet>")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ../book.xlsx --format=zip "[Content_Types].xml" _rels xl
                WORKING_DIRECTORY book RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not zip the book")
endif()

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
