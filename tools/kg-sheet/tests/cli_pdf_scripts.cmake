# kg-sheet pdf of texts in the eleven interface languages, Hebrew, Arabic and
# two mixed lines: poppler gives every text back in logical order (the
# embedding marks it puts around right-to-left text left out), the faces
# are embedded subsets with ToUnicode maps, and a sheet of Latin text still
# uses the standard font alone.
cmake_policy(SET CMP0007 NEW)
expect_run(ARGS new scripts.json EXIT 0)
expect_run(ARGS exec scripts.json --script "${CMAKE_CURRENT_LIST_DIR}/data/scripts_book.jsonl" EXIT 0
           STDOUT "\"saved\":true")
expect_run(ARGS pdf scripts.json scripts.pdf EXIT 0 STDOUT "\"pages\": 1")

find_program(PDFTOTEXT pdftotext)
find_program(PDFFONTS pdffonts)
if(NOT PDFTOTEXT OR NOT PDFFONTS)
  message(STATUS "poppler-utils missing: the PDF is not opened")
  return()
endif()
execute_process(COMMAND ${PDFTOTEXT} scripts.pdf - RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "pdftotext: exit ${rc}\n${err}")
endif()
# (U+202B and U+202C)
string(REPLACE "‫" "" text "${text}")
string(REPLACE "‬" "" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
set(expected
  "The quick brown fox" "El pingüino Wenceslao" "我能吞下玻璃而不伤身体" "私はガラスを食べられます"
  "나는 유리를 먹을 수 있어요" "Съешь же ещё этих булок" "Luís argüia à Júlia" "Zwölf Boxkämpfer jagen Viktor"
  "Příliš žluťoučký kůň" "Voix ambiguë d'un cœur" "Љубазни фењерџија чађавог лица" "שלום עולם"
  "مرحبا بالعالم" "Total 42 שקלים")
set(_i 0)
foreach(want IN LISTS expected)
  list(GET lines ${_i} got)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "pdftotext line ${_i}: '${got}', expected '${want}'\n${text}")
  endif()
  math(EXPR _i "${_i} + 1")
endforeach()
# An Arabic line with a number: poppler puts its words in the order they
# stand on the page, so only the words are compared.
list(GET lines ${_i} got)
foreach(word "السعر" "15" "دينار")
  string(FIND "${got}" "${word}" _at)
  if(_at LESS 0)
    message(FATAL_ERROR "pdftotext: '${word}' missing from '${got}'")
  endif()
endforeach()

execute_process(COMMAND ${PDFFONTS} scripts.pdf RESULT_VARIABLE rc OUTPUT_VARIABLE fonts ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "pdffonts: exit ${rc}\n${err}")
endif()
# The Latin cells in the standard font; every other face embedded, subset,
# with a ToUnicode map: TrueType outlines and the CJK faces' CFF ones. The
# cells' own face, Calibri, is the one the machine's font configuration
# shows for it (fc-match's answer), as on screen.
find_program(FC_MATCH fc-match)
set(cell_face "Carlito")
if(FC_MATCH)
  execute_process(COMMAND ${FC_MATCH} -f "%{postscriptname}" Calibri OUTPUT_VARIABLE cell_face)
endif()
foreach(row "Helvetica +Type 1 +WinAnsi +no +no +no"
            "[A-Z][A-Z][A-Z][A-Z][A-Z][A-Z]\\+${cell_face} +CID TrueType +Identity-H +yes +yes +yes"
            "[A-Z][A-Z][A-Z][A-Z][A-Z][A-Z]\\+DejaVuSans +CID TrueType +Identity-H +yes +yes +yes"
            "[A-Z][A-Z][A-Z][A-Z][A-Z][A-Z]\\+NotoSansCJKjp-Regular +CID Type 0C +Identity-H +yes +yes +yes")
  if(NOT fonts MATCHES "${row}")
    message(FATAL_ERROR "pdffonts has no row '${row}':\n${fonts}")
  endif()
endforeach()

# A sheet of Latin text: one font, Helvetica, nothing embedded.
expect_run(ARGS new latin.json EXIT 0)
expect_run(ARGS exec latin.json range.setValues "{\"range\":\"A1:A2\",\"values\":[[\"Zwölf Boxkämpfer\"],[\"Voix ambiguë d'un cœur €\"]]}" EXIT 0)
expect_run(ARGS pdf latin.json latin.pdf EXIT 0)
execute_process(COMMAND ${PDFFONTS} latin.pdf OUTPUT_VARIABLE fonts)
string(REGEX MATCHALL "\n[^\n]+" rows "${fonts}")
list(LENGTH rows n)
if(NOT n EQUAL 2 OR NOT fonts MATCHES "Helvetica +Type 1 +WinAnsi +no")
  message(FATAL_ERROR "the Latin sheet's fonts:\n${fonts}")
endif()
