# A Strict Open XML deck (the sample deck kg-ppt writes, rewritten in the
# Strict vocabulary by scripts/pptx-to-strict.py, as programs that save
# Strict decks write them) is read, given a native chart and saved by
# kg-ppt; LibreOffice Impress opens the Strict deck and the saved one with
# every slide, and the chart's slide shows more ink than before.
include(${CMAKE_CURRENT_LIST_DIR}/impress_pdf.cmake)

get_filename_component(_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
file(REMOVE deck.pptx strict.pptx strict.pdf changed.pptx changed.pdf)
file(GLOB _old before-*.pgm after-*.pgm)
if(_old)
  file(REMOVE ${_old})
endif()
expect_run(ARGS sample deck.pptx EXIT 0 STDOUT "\"KGNATIVEDOC\"")
execute_process(COMMAND /usr/bin/python3 "${_root}/scripts/pptx-to-strict.py" deck.pptx strict.pptx RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the Strict deck could not be made: exit ${rc}")
endif()
impress_to_pdf(strict.pptx 2)

file(COPY_FILE strict.pptx changed.pptx)
expect_run(ARGS insert changed.pptx --slide 2 --type clusteredBar EXIT 0 STDOUT "\"chart_ref\"")
execute_process(COMMAND ${KG_TOOL} charts changed.pptx OUTPUT_VARIABLE charts RESULT_VARIABLE rc)
string(JSON n LENGTH "${charts}" charts)
if(NOT rc EQUAL 0 OR NOT n EQUAL 1)
  message(FATAL_ERROR "kg-ppt charts found ${n} charts in the changed deck (exit ${rc})")
endif()
impress_to_pdf(changed.pptx 2)

# Slide 2 before and after, in grey: the chart adds ink.
function(inked_digits pdf prefix out)
  execute_process(COMMAND ${PDFTOPPM} -f 2 -l 2 -r 24 -gray "${pdf}" "${prefix}" RESULT_VARIABLE rc)
  file(GLOB _pages "${prefix}-*.pgm")
  if(NOT rc EQUAL 0 OR NOT _pages)
    message(FATAL_ERROR "pdftoppm rendered no page of ${pdf}: exit ${rc}")
  endif()
  list(GET _pages 0 _page)
  file(READ ${_page} _pixels HEX)
  string(REGEX REPLACE "f" "" _inked "${_pixels}")
  string(LENGTH "${_inked}" _n)
  set(${out} ${_n} PARENT_SCOPE)
endfunction()
inked_digits(strict.pdf before _before)
inked_digits(changed.pdf after _after)
math(EXPR _more "${_before} + 500")
if(_after LESS _more)
  message(FATAL_ERROR "the chart's slide shows no chart: ${_before} inked digits before, ${_after} after")
endif()
