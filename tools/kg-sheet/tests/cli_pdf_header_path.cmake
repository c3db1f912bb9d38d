# kg-sheet pdf of a book whose header holds "&Z&F", the whole path as a
# package writes it: the folder then the file's name, the path printed once
# (the folder field printed the whole path, the file's name came twice).
cmake_policy(SET CMP0007 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/pdf_checks.cmake)
set(book "${CMAKE_CURRENT_BINARY_DIR}/paths.json")
expect_run(ARGS new ${book} EXIT 0)
expect_run(ARGS exec ${book} --script "${CMAKE_CURRENT_LIST_DIR}/data/header_path_book.jsonl" EXIT 0
           STDOUT "\"saved\":true")
expect_run(ARGS pdf ${book} paths.pdf EXIT 0 STDOUT "\"pages\": 1")
if(NOT POPPLER_FOUND)
  message(STATUS "poppler-utils missing: the PDF is not opened")
  return()
endif()
pdf_text_lines(paths.pdf lines)
foreach(want "${book}" "Body" "in [${CMAKE_CURRENT_BINARY_DIR}/]" "page 1 of 1")
  list(FIND lines "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "pdftotext has no line '${want}':\n${lines}")
  endif()
endforeach()
