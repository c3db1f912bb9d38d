# Notes formatted in parts and their author lines survive kg-sheet's open
# and save: a book of our own (a note whose words differ in weight, colour,
# size and font under a bold "Ann Lee:" line, one formatted alike
# throughout, one plain note under its author line, one whose author line
# is plain text as typed) is converted to a
# spreadsheet package, and through the workbook's own JSON file to another;
# both hold the book's comment list as it was, without a warning, and
# LibreOffice Calc finds the same texts and runs in them as in the book.
# Edited as the window edits notes: a note written again unchanged keeps its
# runs, one given another text falls back to plain under its author line in
# bold, and a copied note and notes moved by an inserted row keep theirs.
include(${CMAKE_CURRENT_LIST_DIR}/one_sheet_book.cmake)
require_calc_bridge("the Calc check of formatted notes")
file(REMOVE_RECURSE book book.xlsx ours.xlsx ours.json again.xlsx edited.xlsx ours again edited)

set(_tahoma "<sz val=\"9\"/><color indexed=\"81\"/><rFont val=\"Tahoma\"/><family val=\"2\"/>")
set(_author "<r><rPr><b/>${_tahoma}</rPr><t>Ann Lee:</t></r>")
set(_mixed
  "${_author}<r><rPr>${_tahoma}</rPr><t xml:space=\"preserve\">\nCheck the </t></r>"
  "<r><rPr><b/><sz val=\"9\"/><color rgb=\"FFC00000\"/><rFont val=\"Tahoma\"/></rPr><t>total</t></r>"
  "<r><rPr>${_tahoma}</rPr><t xml:space=\"preserve\"> before </t></r>"
  "<r><rPr><i/><sz val=\"12\"/><rFont val=\"Courier New\"/></rPr><t>Friday</t></r>")
string(CONCAT _mixed ${_mixed})
set(_alike "<r><rPr><b/><color rgb=\"FF0070C0\"/></rPr><t>all bold blue</t></r>")
set(_plain "${_author}<r><rPr>${_tahoma}</rPr><t xml:space=\"preserve\">\nplain words</t></r>")
set(_typed "<t xml:space=\"preserve\">Ann Lee:\nas typed</t>")
set(_list "<comment ref=\"A1\" authorId=\"0\"><text>${_mixed}</text></comment>"
          "<comment ref=\"B2\" authorId=\"0\"><text>${_alike}</text></comment>"
          "<comment ref=\"C3\" authorId=\"0\"><text>${_plain}</text></comment>"
          "<comment ref=\"D4\" authorId=\"0\"><text>${_typed}</text></comment>")
string(CONCAT _list "<commentList>" ${_list} "</commentList>")
kg_one_sheet_book(book.xlsx "<si><t>1</t></si>" "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                  "<authors><author>Ann Lee</author></authors>${_list}")

expect_run(ARGS convert book.xlsx ours.xlsx EXIT 0 STDOUT "\"sheets\": 1" STDERR "^$")
expect_run(ARGS convert book.xlsx ours.json EXIT 0 STDERR "^$")
expect_run(ARGS convert ours.json again.xlsx EXIT 0 STDERR "^$")
file(WRITE edit.jsonl
  "{\"command\": \"review.newNote\", \"args\": {\"cell\": \"A1\", \"text\": \"Check the total before Friday\", \"author\": \"Ann Lee\"}}\n"
  "{\"command\": \"review.newNote\", \"args\": {\"cell\": \"C3\", \"text\": \"other words\", \"author\": \"Ann Lee\"}}\n"
  "{\"command\": \"edit.copy\", \"args\": {\"range\": \"B2\"}}\n"
  "{\"command\": \"edit.paste\", \"args\": {\"at\": \"E5\"}}\n"
  "{\"command\": \"home.insertRows\", \"args\": {\"rows\": \"1:1\"}}\n")
expect_run(ARGS exec book.xlsx --script edit.jsonl --out edited.xlsx EXIT 0 STDOUT "\"saved\":true")

set(_edited_list
  "<comment ref=\"A2\" authorId=\"0\"><text>${_mixed}</text></comment>"
  "<comment ref=\"B3\" authorId=\"0\"><text>${_alike}</text></comment>"
  "<comment ref=\"C4\" authorId=\"0\"><text><r><rPr><b/></rPr><t>Ann Lee:</t></r>"
  "<r><t xml:space=\"preserve\">\nother words</t></r></text></comment>"
  "<comment ref=\"D5\" authorId=\"0\"><text>${_typed}</text></comment>"
  "<comment ref=\"E6\" authorId=\"0\"><text>${_alike}</text></comment>")
string(CONCAT _edited_list "<commentList>" ${_edited_list} "</commentList>")
foreach(_book ours again edited)
  file(ARCHIVE_EXTRACT INPUT ${_book}.xlsx DESTINATION ${_book})
  file(READ ${_book}/xl/comments1.xml _part)
  set(_want "${_list}")
  if(_book STREQUAL "edited")
    set(_want "${_edited_list}")
  endif()
  string(FIND "${_part}" "${_want}" _at)
  if(_at LESS 0)
    message(FATAL_ERROR "${_book}.xlsx: the notes are not\n${_want}\nbut\n${_part}")
  endif()
endforeach()

kg_calc_texts(BOOK book.xlsx SAME ours.xlsx again.xlsx ALSO edited.xlsx)
# In the edited book: the unchanged and the copied notes as in the book, the
# changed one's text under its author line.
file(READ book.calc.json _book)
file(READ edited.calc.json _edited)
foreach(_pair "A2=A1" "B3=B2" "D5=D4" "E6=B2")
  string(REPLACE "=" ";" _pair "${_pair}")
  list(GET _pair 0 _at)
  list(GET _pair 1 _from)
  string(JSON _found GET "${_edited}" notes ${_at})
  string(JSON _was GET "${_book}" notes ${_from})
  if(NOT _found STREQUAL _was)
    message(FATAL_ERROR "Calc finds the note of ${_at} in edited.xlsx as\n${_found}\nnot as the book's ${_from}\n${_was}")
  endif()
endforeach()
string(JSON _text GET "${_edited}" notes C4 text)
if(NOT _text STREQUAL "Ann Lee:\nother words")
  message(FATAL_ERROR "Calc finds the changed note of edited.xlsx as '${_text}':\n${_edited}")
endif()
