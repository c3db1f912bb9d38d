# Random user sessions on a deck of six charts of different types, each
# step checked with the host's Undo and Redo (random_sessions.py says what
# a step may be and what is checked after it). The suite runs three fixed
# seeds of 30 steps; KG_RANDOM_SESSIONS_SEEDS=N runs seeds 1..N and
# KG_RANDOM_SESSIONS_REPLAY=FILE a session a failure printed. Impress then
# opens each session's saved deck: both slides, converted to PDF.
include(${CMAKE_CURRENT_LIST_DIR}/impress_pdf.cmake)
set(_seeds 1 2 3)
string(REPLACE ";" " " _seed_text "${_seeds}")
execute_process(COMMAND /usr/bin/python3 "${CMAKE_CURRENT_LIST_DIR}/random_sessions.py" --tool ${KG_TOOL}
                        --engine ${KG_ENGINE} --work "${CMAKE_CURRENT_BINARY_DIR}/sessions"
                        --prepared "${CMAKE_CURRENT_BINARY_DIR}/../cli_random_sessions_deck" --seeds "${_seed_text}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "random sessions failed (${rc}):\n${out}\n${err}")
endif()
message(STATUS "${out}")
if(NOT "$ENV{KG_RANDOM_SESSIONS_SEEDS}" STREQUAL "" OR NOT "$ENV{KG_RANDOM_SESSIONS_REPLAY}" STREQUAL "")
  return()
endif()
set(_decks "")
set(_pdfs "")
foreach(_seed IN LISTS _seeds)
  list(APPEND _decks "sessions/seed-${_seed}.pptx")
  list(APPEND _pdfs "seed-${_seed}.pdf")
endforeach()
soffice_convert(FILTER pdf OUTDIR . INPUTS ${_decks} OUTPUTS ${_pdfs})
foreach(_pdf IN LISTS _pdfs)
  execute_process(COMMAND ${PDFINFO} "${_pdf}" OUTPUT_VARIABLE _info RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT _info MATCHES "Pages: +2\n")
    message(FATAL_ERROR "Impress did not open ${_pdf}'s deck with its two slides:\n${_info}")
  endif()
endforeach()
