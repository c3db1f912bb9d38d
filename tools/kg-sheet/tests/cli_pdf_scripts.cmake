# kg-sheet pdf of texts in the eleven interface languages, Hebrew, Arabic and
# two mixed lines: poppler gives every text back in logical order (the
# embedding marks it puts around right-to-left text left out), the faces
# are embedded subsets with ToUnicode maps, and a sheet of Latin text in a
# face with the standard font's widths (Arial) uses the standard font alone.
cmake_policy(SET CMP0007 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/pdf_checks.cmake)
scripted_pdf(scripts scripts_book.jsonl)
if(NOT POPPLER_FOUND)
  message(STATUS "poppler-utils missing: the PDF is not opened")
  return()
endif()
pdf_text_lines(scripts.pdf lines)
expect_lines("${lines}"
  "The quick brown fox" "El pingüino Wenceslao" "我能吞下玻璃而不伤身体" "私はガラスを食べられます"
  "나는 유리를 먹을 수 있어요" "Съешь же ещё этих булок" "Luís argüia à Júlia" "Zwölf Boxkämpfer jagen Viktor"
  "Příliš žluťoučký kůň" "Voix ambiguë d'un cœur" "Љубазни фењерџија чађавог лица" "שלום עולם"
  "مرحبا بالعالم" "Total 42 שקלים")
set(_i 14)
# An Arabic line with a number: poppler puts its words in the order they
# stand on the page, so only the words are compared.
list(GET lines ${_i} got)
foreach(word "السعر" "15" "دينار")
  string(FIND "${got}" "${word}" _at)
  if(_at LESS 0)
    message(FATAL_ERROR "pdftotext: '${word}' missing from '${got}'")
  endif()
endforeach()

pdf_fonts(scripts.pdf fonts n)
# Every face embedded, subset, with a ToUnicode map: TrueType outlines and
# the CJK faces' CFF ones. The cells' own face, Calibri, is the one the
# machine's font configuration shows for it (fc-match's answer), as on
# screen; the Latin cells print in it too (its widths are not Helvetica's).
set(cell_face "Carlito")
if(FC_MATCH)
  execute_process(COMMAND ${FC_MATCH} -f "%{postscriptname}" Calibri OUTPUT_VARIABLE cell_face)
endif()
embedded_subset_row(${cell_face} cell_row)
embedded_subset_row(DejaVuSans dejavu_row)
expect_font_rows("${fonts}" "${cell_row}" "${dejavu_row}"
                 "[A-Z][A-Z][A-Z][A-Z][A-Z][A-Z]\\+NotoSansCJKjp-Regular +CID Type 0C +Identity-H +yes +yes +yes")

# A sheet of Latin text in Arial: one font, Helvetica, nothing embedded.
expect_run(ARGS new latin.json EXIT 0)
expect_run(ARGS exec latin.json range.setValues "{\"range\":\"A1:A2\",\"values\":[[\"Zwölf Boxkämpfer\"],[\"Voix ambiguë d'un cœur €\"]]}" EXIT 0)
expect_run(ARGS exec latin.json home.fontName "{\"range\":\"A1:A2\",\"name\":\"Arial\"}" EXIT 0)
expect_run(ARGS pdf latin.json latin.pdf EXIT 0)
pdf_fonts(latin.pdf fonts n)
if(NOT n EQUAL 1 OR NOT fonts MATCHES "Helvetica +Type 1 +WinAnsi +no")
  message(FATAL_ERROR "the Latin sheet's fonts:\n${fonts}")
endif()
