# A sheet has one background: a second pageLayout.background takes the
# first one's place (the saved sheet holds the new picture alone), and one
# undo puts the first back. book.json holds no picture.
set(BOOK "${CMAKE_CURRENT_LIST_DIR}/data/book.json")
file(COPY_FILE ${BOOK} "${CMAKE_CURRENT_BINARY_DIR}/background.json")
set(PNG "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==")
set(TWICE
"{\"command\": \"pageLayout.background\", \"args\": {\"base64\": \"${PNG}\", \"width\": 11, \"height\": 11}}
{\"command\": \"pageLayout.background\", \"args\": {\"base64\": \"${PNG}\", \"width\": 22, \"height\": 22}}
")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/background_twice.jsonl" "${TWICE}")
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/background_undo.jsonl" "${TWICE}{\"command\": \"edit.undo\", \"args\": {}}\n")

# The pictures a saved book holds, as "alt width" items.
function(saved_pictures var book)
  file(READ "${CMAKE_CURRENT_BINARY_DIR}/${book}" _saved)
  string(JSON _sheets LENGTH "${_saved}" sheets)
  math(EXPR _last "${_sheets} - 1")
  set(_found "")
  foreach(_s RANGE ${_last})
    string(JSON _images ERROR_VARIABLE _none GET "${_saved}" sheets ${_s} images)
    if(_none)
      continue()
    endif()
    string(JSON _count LENGTH "${_images}")
    if(_count EQUAL 0)
      continue()
    endif()
    math(EXPR _top "${_count} - 1")
    foreach(_i RANGE ${_top})
      string(JSON _alt GET "${_images}" ${_i} alt)
      string(JSON _width GET "${_images}" ${_i} anchor width)
      list(APPEND _found "${_alt} ${_width}")
    endforeach()
  endforeach()
  set(${var} "${_found}" PARENT_SCOPE)
endfunction()

expect_run(ARGS exec background.json --script background_twice.jsonl --out background_twice.json EXIT 0
  STDOUT "^{\"result\":{\"image\":1}}\n{\"result\":{\"image\":2}}\n{\"saved\":true}\n$")
saved_pictures(_twice background_twice.json)
if(NOT _twice MATCHES "^Sheet background 22(\\.0*)?$")
  message(FATAL_ERROR "a second background should replace the first: ${_twice}")
endif()

expect_run(ARGS exec background.json --script background_undo.jsonl --out background_undo.json EXIT 0
  STDOUT "{\"result\":{\"undone\":\"Background\"}}\n{\"saved\":true}\n$")
saved_pictures(_undone background_undo.json)
if(NOT _undone MATCHES "^Sheet background 11(\\.0*)?$")
  message(FATAL_ERROR "one undo should bring the first background back: ${_undone}")
endif()
