# kg-sheet pdf of a book whose header holds "&Z&F", the whole path as a
# package writes it: the folder then the file's name, the path printed once
# (the folder field printed the whole path, the file's name came twice).
# Named by a relative path, the book prints the folder it is in, made
# absolute from the working folder (the folder field printed nothing).
cmake_policy(SET CMP0007 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/pdf_checks.cmake)
set(book "${CMAKE_CURRENT_BINARY_DIR}/paths.json")
expect_run(ARGS new ${book} EXIT 0)
expect_run(ARGS exec ${book} --script "${CMAKE_CURRENT_LIST_DIR}/data/header_path_book.jsonl" EXIT 0
           STDOUT "\"saved\":true")
expect_run(ARGS pdf ${book} paths.pdf EXIT 0 STDOUT "\"pages\": 1")
file(MAKE_DIRECTORY inner)
file(COPY_FILE ${book} "${CMAKE_CURRENT_BINARY_DIR}/inner/nested.json")
expect_run(ARGS pdf paths.json relative.pdf EXIT 0 STDOUT "\"pages\": 1")
expect_run(ARGS pdf ./inner/../inner/nested.json nested.pdf EXIT 0 STDOUT "\"pages\": 1")
if(NOT POPPLER_FOUND)
  message(STATUS "poppler-utils missing: the PDF is not opened")
  return()
endif()
foreach(printed "paths;${book};${CMAKE_CURRENT_BINARY_DIR}/"
                "relative;${book};${CMAKE_CURRENT_BINARY_DIR}/"
                "nested;${CMAKE_CURRENT_BINARY_DIR}/inner/nested.json;${CMAKE_CURRENT_BINARY_DIR}/inner/")
  list(GET printed 0 pdf)
  list(GET printed 1 path)
  list(GET printed 2 folder)
  pdf_text_lines(${pdf}.pdf lines)
  expect_some_lines(${pdf}.pdf "${lines}" "${path}" "Body" "in [${folder}]" "page 1 of 1")
endforeach()
