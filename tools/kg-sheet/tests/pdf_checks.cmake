# Checks of a PDF through poppler, for the pdf cases: POPPLER_FOUND tells
# whether pdftotext and pdffonts are there, FC_MATCH where fc-match is (the
# cases skip what needs them).

# NAME.pdf of a new workbook NAME.json that the script of commands SCRIPT
# (in data/) filled: a page.
function(scripted_pdf name script)
  expect_run(ARGS new ${name}.json EXIT 0)
  expect_run(ARGS exec ${name}.json --script "${CMAKE_CURRENT_LIST_DIR}/data/${script}" EXIT 0
             STDOUT "\"saved\":true")
  expect_run(ARGS pdf ${name}.json ${name}.pdf EXIT 0 STDOUT "\"pages\": 1")
endfunction()
find_program(PDFTOTEXT pdftotext)
find_program(PDFFONTS pdffonts)
# The machine's answer for a face (fc-match), which the faces checked are.
find_program(FC_MATCH fc-match)
set(POPPLER_FOUND FALSE)
if(PDFTOTEXT AND PDFFONTS)
  set(POPPLER_FOUND TRUE)
endif()

# The PDF's text through pdftotext, as lines, into VAR (the embedding
# marks poppler puts around right-to-left text, U+202B and U+202C, left out).
function(pdf_text_lines pdf var)
  execute_process(COMMAND ${PDFTOTEXT} ${pdf} - RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "pdftotext: exit ${rc}\n${err}")
  endif()
  string(REPLACE "‫" "" text "${text}")
  string(REPLACE "‬" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${var} "${lines}" PARENT_SCOPE)
endfunction()

# pdftotext's boxes of the PDF's words (-bbox, as XHTML) into VAR.
function(pdf_word_boxes pdf var)
  execute_process(COMMAND ${PDFTOTEXT} -bbox ${pdf} - RESULT_VARIABLE rc OUTPUT_VARIABLE boxes ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pdftotext -bbox: exit ${rc}\n${err}")
  endif()
  set(${var} "${boxes}" PARENT_SCOPE)
endfunction()

# The first lines of LINES are the texts that follow, in order.
function(expect_lines lines)
  set(_i 0)
  foreach(want IN LISTS ARGN)
    list(GET lines ${_i} got)
    if(NOT got STREQUAL want)
      message(FATAL_ERROR "pdftotext line ${_i}: '${got}', expected '${want}'\n${lines}")
    endif()
    math(EXPR _i "${_i} + 1")
  endforeach()
endfunction()

# Each text that follows is a line of LINES somewhere (PDF names it in the
# message).
function(expect_some_lines pdf lines)
  foreach(want IN LISTS ARGN)
    list(FIND lines "${want}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${pdf}: pdftotext has no line '${want}':\n${lines}")
    endif()
  endforeach()
endfunction()

# pdffonts' listing of the PDF into VAR, and the number of fonts into COUNT.
function(pdf_fonts pdf var count)
  execute_process(COMMAND ${PDFFONTS} ${pdf} RESULT_VARIABLE rc OUTPUT_VARIABLE fonts ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "pdffonts: exit ${rc}\n${err}")
  endif()
  string(REGEX MATCHALL "\n[^\n]+" rows "${fonts}")
  list(LENGTH rows n)
  math(EXPR n "${n} - 1")
  set(${var} "${fonts}" PARENT_SCOPE)
  set(${count} ${n} PARENT_SCOPE)
endfunction()

# Every pattern that follows matches a row of the listing FONTS.
function(expect_font_rows fonts)
  foreach(row IN LISTS ARGN)
    if(NOT fonts MATCHES "${row}")
      message(FATAL_ERROR "pdffonts has no row '${row}':\n${fonts}")
    endif()
  endforeach()
endfunction()

# pdffonts' pattern of an embedded subset of a face (its PostScript name).
function(embedded_subset_row face var)
  set(${var} "[A-Z][A-Z][A-Z][A-Z][A-Z][A-Z]\\+${face} +CID TrueType +Identity-H +yes +yes +yes" PARENT_SCOPE)
endfunction()
