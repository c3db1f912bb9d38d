# Threaded comments of a hand-edited package survive kg-sheet's open and
# save with no text lost and no reply on another thread: a book of our own
# whose threads on A1 are two (the second with its own reply) and whose
# thread on B2 repeats the first thread's id (its reply, naming that id,
# meant the first). The read warns of both; the saved package holds one
# thread on A1 (the first's comment and replies, then the second's) and
# B2's unreplied, and LibreOffice Calc finds those texts in the notes.
include(${CMAKE_CURRENT_LIST_DIR}/one_sheet_book.cmake)
require_calc_bridge("the Calc check of threaded comments")
file(REMOVE_RECURSE book book.xlsx ours.xlsx ours)

kg_one_sheet_book(book.xlsx "<si><t>1</t></si>" "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>")
set(_tc "http://schemas.microsoft.com/office/spreadsheetml/2018/threadedcomments")
set(_rel2017 "http://schemas.microsoft.com/office/2017/10/relationships")
set(_pkg "http://schemas.openxmlformats.org/package/2006")
set(_ann "{00000000-0000-4000-8002-000000000000}")
set(_bo "{00000000-0000-4000-8002-000000000001}")
set(_one "{00000000-0000-4000-8001-000000000001}")
set(_two "{00000000-0000-4000-8001-000000000002}")
file(WRITE book/xl/persons/person.xml
  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><personList xmlns=\"${_tc}\">"
  "<person displayName=\"Ann\" id=\"${_ann}\" userId=\"Ann\" providerId=\"None\"/>"
  "<person displayName=\"Bo\" id=\"${_bo}\" userId=\"Bo\" providerId=\"None\"/></personList>")
file(WRITE book/xl/threadedComments/threadedComment1.xml
  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ThreadedComments xmlns=\"${_tc}\">"
  "<threadedComment ref=\"A1\" personId=\"${_ann}\" id=\"${_one}\"><text>first</text></threadedComment>"
  "<threadedComment ref=\"A1\" personId=\"${_bo}\" id=\"{00000000-0000-4000-8001-000000000011}\" "
  "parentId=\"${_one}\"><text>r1</text></threadedComment>"
  "<threadedComment ref=\"A1\" personId=\"${_bo}\" id=\"${_two}\"><text>second</text></threadedComment>"
  "<threadedComment ref=\"A1\" personId=\"${_ann}\" id=\"{00000000-0000-4000-8001-000000000012}\" "
  "parentId=\"${_two}\"><text>r2</text></threadedComment>"
  "<threadedComment ref=\"B2\" personId=\"${_ann}\" id=\"${_one}\"><text>third</text></threadedComment>"
  "<threadedComment ref=\"B2\" personId=\"${_bo}\" id=\"{00000000-0000-4000-8001-000000000013}\" "
  "parentId=\"${_one}\"><text>r3</text></threadedComment></ThreadedComments>")
file(WRITE book/xl/worksheets/_rels/sheet1.xml.rels
  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"${_pkg}/relationships\">"
  "<Relationship Id=\"rId1\" Type=\"${_rel2017}/threadedComment\" Target=\"../threadedComments/threadedComment1.xml\"/>"
  "</Relationships>")
file(READ book/xl/_rels/workbook.xml.rels _book_rels)
string(REPLACE "</Relationships>"
  "<Relationship Id=\"rId3\" Type=\"${_rel2017}/person\" Target=\"persons/person.xml\"/></Relationships>"
  _book_rels "${_book_rels}")
file(WRITE book/xl/_rels/workbook.xml.rels "${_book_rels}")
file(READ "book/[Content_Types].xml" _types)
string(REPLACE "</Types>"
  "<Override PartName=\"/xl/threadedComments/threadedComment1.xml\" ContentType=\"application/vnd.ms-excel.threadedcomments+xml\"/>"
  "<Override PartName=\"/xl/persons/person.xml\" ContentType=\"application/vnd.ms-excel.person+xml\"/></Types>"
  _types "${_types}")
file(WRITE "book/[Content_Types].xml" "${_types}")
file(REMOVE book.xlsx)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${CMAKE_CURRENT_BINARY_DIR}/book.xlsx" --format=zip
                        "[Content_Types].xml" _rels xl
                WORKING_DIRECTORY book RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "could not zip book.xlsx")
endif()

expect_run(ARGS convert book.xlsx ours.xlsx EXIT 0 STDOUT "\"sheets\": 1"
           STDERR "repeat an earlier one's id \\(first [^)]*\\); replies naming it go to the first.*start a second thread on a cell \\(first A1\\)")

# The saved thread of A1: its comment, then each reply naming the first.
file(ARCHIVE_EXTRACT INPUT ours.xlsx DESTINATION ours)
file(READ ours/xl/threadedComments/threadedComment1.xml _saved)
string(REGEX MATCHALL "<text>[^<]*</text>" _texts "${_saved}")
if(NOT _texts STREQUAL "<text>first</text>;<text>r1</text>;<text>r3</text>;<text>second</text>;<text>r2</text>;<text>third</text>")
  message(FATAL_ERROR "ours.xlsx: the threads are not A1's then B2's as read:\n${_saved}")
endif()

kg_calc_texts(BOOK ours.xlsx)
file(READ ours.calc.json _calc)
string(JSON _a1 GET "${_calc}" notes A1 text)
string(JSON _b2 GET "${_calc}" notes B2 text)
if(NOT _a1 STREQUAL "first\nBo: r1\nBo: r3\nBo: second\nAnn: r2" OR NOT _b2 STREQUAL "third")
  message(FATAL_ERROR "Calc finds the notes of ours.xlsx as A1 '${_a1}', B2 '${_b2}':\n${_calc}")
endif()
