# Texts formatted in parts survive kg-sheet's open and save: a book of our
# own (shared and inline strings: words of other formats, one format over a
# whole text, a phonetic reading beside plain text and beside runs) is
# converted by kg-sheet to a spreadsheet package, and through the workbook's
# own JSON file to another; LibreOffice Calc finds in both the texts and
# runs it finds in the book (scripts/calc_text_runs.py), the open names
# nothing, and the readings Calc does not show are in what kg-sheet wrote.
include(${CMAKE_CURRENT_LIST_DIR}/one_sheet_book.cmake)
require_calc_bridge("the Calc check of formatted texts")
file(REMOVE_RECURSE book book.xlsx ours.xlsx ours.json again.xlsx ours again)

set(_reading "<rPh sb=\"0\" eb=\"2\"><t>トウキョウ</t></rPh>")
set(_strings
  "<r><rPr><b/></rPr><t>Total</t></r><r><t xml:space=\"preserve\"> sales </t></r><r><rPr><i/><color rgb=\"FFC00000\"/></rPr><t>2026</t></r>"
  "<r><rPr><b/><color rgb=\"FF0070C0\"/></rPr><t>all bold blue</t></r>"
  "<r><rPr><i/></rPr><t>two</t></r><r><rPr><i/></rPr><t xml:space=\"preserve\"> italic runs</t></r>"
  "<t>東京</t>${_reading}<phoneticPr fontId=\"1\" type=\"Hiragana\"/>"
  "<r><rPr><b/></rPr><t>大</t></r><r><t>阪</t></r><rPh sb=\"0\" eb=\"1\"><t>オオ</t></rPh><phoneticPr fontId=\"1\"/>")
set(_sst "")
set(_rows "")
set(_r 0)
foreach(_s IN LISTS _strings)
  string(APPEND _sst "<si>${_s}</si>")
  math(EXPR _row "${_r} + 1")
  string(APPEND _rows "<row r=\"${_row}\"><c r=\"A${_row}\" t=\"s\"><v>${_r}</v></c></row>")
  set(_r ${_row})
endforeach()
string(APPEND _rows
  "<row r=\"6\"><c r=\"A6\" t=\"inlineStr\"><is><r><rPr><u/></rPr><t>under</t></r><r><t>lined</t></r></is></c></row>"
  "<row r=\"7\"><c r=\"A7\" t=\"inlineStr\"><is><r><rPr><strike/></rPr><t>struck through</t></r></is></c></row>")

kg_one_sheet_book(book.xlsx "${_sst}" "${_rows}")

expect_run(ARGS convert book.xlsx ours.xlsx EXIT 0 STDOUT "\"sheets\": 1" STDERR "^$")
expect_run(ARGS convert book.xlsx ours.json EXIT 0 STDERR "^$")
expect_run(ARGS convert ours.json again.xlsx EXIT 0 STDERR "^$")

# The readings are written back, their settings on the first font.
foreach(_ours ours again)
  file(ARCHIVE_EXTRACT INPUT ${_ours}.xlsx DESTINATION ${_ours})
  file(READ ${_ours}/xl/sharedStrings.xml _sst)
  foreach(_item "<si><t>東京</t>${_reading}<phoneticPr fontId=\"0\" type=\"Hiragana\"/></si>"
                "<r><t>阪</t></r><rPh sb=\"0\" eb=\"1\"><t>オオ</t></rPh>")
    string(FIND "${_sst}" "${_item}" _at)
    if(_at LESS 0)
      message(FATAL_ERROR "${_ours}.xlsx lacks the phonetic reading ${_item}:\n${_sst}")
    endif()
  endforeach()
endforeach()

kg_calc_texts(BOOK book.xlsx SAME ours.xlsx again.xlsx)
