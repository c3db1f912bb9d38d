# kg-sheet pdf of a book of our own whose cell texts are formatted in parts
# (a bold word, an italic red one, a run in Times New Roman): the page
# prints each run in its own face, embedded as the cells' plain face is (the
# whole text printed in the cell's regular face), and pdftotext reads the
# words in order on one line, or over the lines of a cell that wraps; a
# text with a superscript and one turned upright print their runs as one
# line of text each. (F5 widens the printed area: the texts run into the
# empty columns beside them.)
cmake_policy(SET CMP0007 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/pdf_checks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/one_sheet_book.cmake)
file(REMOVE runs.pdf runs.json)
kg_one_sheet_book(book.xlsx
  "<si><r><rPr><b/></rPr><t>Total</t></r><r><t xml:space=\"preserve\"> sales </t></r><r><rPr><i/><color rgb=\"FFC00000\"/></rPr><t>2026</t></r></si><si><r><t xml:space=\"preserve\">plain </t></r><r><rPr><rFont val=\"Times New Roman\"/><sz val=\"14\"/></rPr><t>serif</t></r></si><si><t>end</t></si><si><r><rPr><b/></rPr><t xml:space=\"preserve\">Bold words </t></r><r><rPr><i/></rPr><t>wrap</t></r><r><t xml:space=\"preserve\"> in the cell</t></r></si><si><r><t xml:space=\"preserve\">E = mc</t></r><r><rPr><vertAlign val=\"superscript\"/></rPr><t>2</t></r></si><si><r><rPr><b/></rPr><t>Turned</t></r><r><t xml:space=\"preserve\"> runs</t></r></si>"
  "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row><row r=\"3\"><c r=\"A3\" t=\"s\"><v>1</v></c></row><row r=\"5\"><c r=\"F5\" t=\"s\"><v>2</v></c></row><row r=\"7\"><c r=\"A7\" t=\"s\"><v>3</v></c></row><row r=\"9\"><c r=\"A9\" t=\"s\"><v>4</v></c></row><row r=\"11\"><c r=\"A11\" t=\"s\"><v>5</v></c></row>")
# A7 wraps: its runs go over its lines.
file(WRITE wrap.jsonl "{\"command\": \"home.formatCells\", \"args\": {\"range\": \"A7\", \"style\": {\"align\": {\"wrap\": true}}}}\n"
  "{\"command\": \"home.formatCells\", \"args\": {\"range\": \"A11\", \"style\": {\"align\": {\"rotation\": 90}}}}\n"
  "{\"command\": \"home.rowHeight\", \"args\": {\"rows\": \"11:11\", \"height\": 80}}\n")
expect_run(ARGS convert book.xlsx runs.json EXIT 0 STDERR "^$")
expect_run(ARGS exec runs.json --script wrap.jsonl EXIT 0 STDOUT "\"saved\":true")
expect_run(ARGS pdf runs.json runs.pdf EXIT 0 STDOUT "\"pages\": 1")
if(NOT POPPLER_FOUND OR NOT FC_MATCH)
  message(STATUS "poppler-utils or fc-match missing: the PDF is not opened")
  return()
endif()
pdf_text_lines(runs.pdf lines)
expect_lines("${lines}" "Total sales 2026" "plain serif" "end" "Bold" "words" "wrap in" "the cell")
foreach(want "E = mc2" "Turned runs")
  list(FIND lines "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no line '${want}':\n${lines}")
  endif()
endforeach()

pdf_fonts(runs.pdf fonts n)
set(rows "Times-Roman +Type 1 +WinAnsi +no")
foreach(face "Calibri" "Calibri:bold" "Calibri:italic")
  execute_process(COMMAND ${FC_MATCH} -f "%{postscriptname}" "${face}" OUTPUT_VARIABLE ps)
  embedded_subset_row(${ps} row)
  list(APPEND rows "${row}")
endforeach()
expect_font_rows("${fonts}" ${rows})
if(NOT n EQUAL 4)
  message(FATAL_ERROR "expected the three Calibri faces and Times-Roman:\n${fonts}")
endif()
