# A slide the tool does not touch is saved as it was: a deck whose slide 2
# holds a group as diagram tools leave it (child space scaled against the
# frame; text boxes, a diagram frame, a freeform with guides, connection
# sites and two contours; scripts/gen-foreign-file-seeds.py) gets a chart
# inserted on slide 1, and LibreOffice Impress renders slide 2 of the saved
# deck pixel for pixel as it renders the original's.
include(${CMAKE_CURRENT_LIST_DIR}/impress_pdf.cmake)

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
file(REMOVE base.pptx foreign.pptx edited.pptx foreign.pdf edited.pdf)
file(GLOB _old before-*.pgm after-*.pgm)
if(_old)
  file(REMOVE ${_old})
endif()

expect_run(ARGS new base.pptx --slides 2 EXIT 0)
execute_process(COMMAND /usr/bin/python3 "${_root}/scripts/gen-foreign-file-seeds.py" --scaled-group base.pptx 2
                        foreign.pptx RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the deck with the scaled group was not made: exit ${rc}\n${err}")
endif()
file(COPY_FILE foreign.pptx edited.pptx)
expect_run(ARGS insert edited.pptx --slide 1 --type clusteredBar EXIT 0 STDOUT "\"chart_ref\"")

soffice_convert(FILTER pdf OUTDIR . INPUTS foreign.pptx edited.pptx OUTPUTS foreign.pdf edited.pdf)
foreach(_pair IN ITEMS "foreign before" "edited after")
  string(REPLACE " " ";" _pair "${_pair}")
  list(GET _pair 0 _deck)
  list(GET _pair 1 _prefix)
  execute_process(COMMAND ${PDFTOPPM} -f 2 -l 2 -r 72 -gray ${_deck}.pdf ${_prefix} RESULT_VARIABLE rc)
  file(GLOB _page ${_prefix}-*.pgm)
  if(NOT rc EQUAL 0 OR NOT _page)
    message(FATAL_ERROR "pdftoppm rendered no slide 2 of ${_deck}.pdf: exit ${rc}")
  endif()
  set(_${_prefix} ${_page})
endforeach()

# Slide 2 is inked (the boxes, the freeform) and the same in both.
file(READ ${_before} _before_pixels HEX)
file(READ ${_after} _after_pixels HEX)
string(REGEX REPLACE "f" "" _inked "${_before_pixels}")
string(LENGTH "${_inked}" _inked_digits)
if(_inked_digits LESS 20000)
  message(FATAL_ERROR "slide 2 renders (nearly) blank: ${_inked_digits} non-white hex digits")
endif()
if(NOT _before_pixels STREQUAL _after_pixels)
  message(FATAL_ERROR "Impress renders the untouched slide 2 differently after the insert on slide 1")
endif()
