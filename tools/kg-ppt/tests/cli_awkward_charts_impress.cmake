# Charts of awkward data, written by the add-in into a deck, open in
# LibreOffice Impress: clustered bars of values in the quadrillions (value
# labels written out, the value axis's labels whole in the room they keep
# left of the plot, less than half the canvas), a horizontal bar
# chart whose long category names stand in its left band, a line of one
# negative value (its axis reaching zero) and a waterfall. Each slide
# renders with ink, and Impress's PDF holds the texts the chart draws.
include(${CMAKE_CURRENT_LIST_DIR}/impress_pdf.cmake)
find_program(PDFTOTEXT pdftotext REQUIRED)
if(NOT KG_ENGINE)
  message(FATAL_ERROR "the consumer test needs kg-engine (KG_ENGINE)")
endif()

file(REMOVE awkward.pptx awkward.pdf)
file(GLOB _old awkward-*.pgm)
if(_old)
  file(REMOVE ${_old})
endif()

# doc_of(<file> <type> <series data JSON> [<key> <JSON>]...): the default
# document of the type with that data and those top-level keys.
function(doc_of file type data)
  execute_process(COMMAND ${KG_ENGINE} default ${type} OUTPUT_VARIABLE _doc RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "kg-engine has no default ${type} document")
  endif()
  string(JSON _doc SET "${_doc}" seriesData "${data}")
  set(_rest ${ARGN})
  while(_rest)
    list(POP_FRONT _rest _key _value)
    string(JSON _doc SET "${_doc}" ${_key} "${_value}")
  endwhile()
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/${file}" "${_doc}")
endfunction()

doc_of(huge.json clusteredBar "[[\"\", \"Q1\", \"Q2\", \"Q3\"], [\"S1\", 4.2e15, 9.9e15, 7.1e15], [\"S2\", 8.8e15, 1.2e16, 3.3e15]]")
doc_of(horizontal.json clusteredBar
       "[[\"\", \"North-eastern region\", \"South\", \"Central western district\"], [\"S1\", 10, 20, 15], [\"S2\", 15, 10, 25]]"
       orientation "\"horizontal\"")
doc_of(negative.json line "[[\"\", \"Q1\"], [\"Loss\", -7]]")
doc_of(waterfall.json waterfall "[[\"\", \"Start\", \"Contribution\", \"Total\"], [\"Value\", 100, 50, 0]]")

expect_run(ARGS new awkward.pptx --slides 4 EXIT 0)
set(_slide 1)
foreach(_doc huge horizontal negative waterfall)
  expect_run(ARGS insert awkward.pptx --slide ${_slide} --type clusteredBar --doc ${_doc}.json EXIT 0 STDOUT "\"chart_ref\"")
  math(EXPR _slide "${_slide} + 1")
endforeach()

impress_to_pdf(awkward.pptx 4)
impress_pages_inked(awkward.pdf awkward 4)

# The texts of each page, as Impress wrote them (regular expressions).
# A bar's total that, wider than its bar, would stand over a taller neighbour
# (9.9e15 beside 1.2e16) goes out unshown: the totals shown read as their own
# bars'.
set(_texts_1 "12,000,000,000,000,000" "8,800,000,000,000,000" "12,500,000,000,000,000" "Q3")
set(_texts_2 "North-eastern region" "South" "Central western" "district" "25")
set(_texts_3 "Loss" "-10" "Q1" "0")
set(_texts_4 "Start" "Contribution" "Total" "150")
foreach(_page 1 2 3 4)
  execute_process(COMMAND ${PDFTOTEXT} -f ${_page} -l ${_page} awkward.pdf - OUTPUT_VARIABLE _text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pdftotext failed on page ${_page}: exit ${rc}")
  endif()
  foreach(_want IN LISTS _texts_${_page})
    if(NOT _text MATCHES "${_want}")
      message(FATAL_ERROR "page ${_page} of Impress's PDF lacks '${_want}':\n${_text}")
    endif()
  endforeach()
endforeach()
