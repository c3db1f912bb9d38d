# The real consumer: LibreOffice Impress opens a deck kg-ppt writes (groups,
# a freeform, text, a picture, tags), converts it to PDF with every page, and
# the shapes show where the model puts them. Each run has its own office
# profile, so parallel runs do not collide.
include(${CMAKE_CURRENT_LIST_DIR}/impress_pdf.cmake)

file(REMOVE deck.pdf page-1.pgm)
expect_run(ARGS sample deck.pptx EXIT 0 STDOUT "\"KGNATIVEDOC\"")

impress_to_pdf(deck.pptx 2)

if(NOT IMPRESS_PDF_INFO MATCHES "Page size: +960[.0-9]* x 540[.0-9]* pts")
  message(FATAL_ERROR "the PDF pages are not 960 x 540 pt:\n${IMPRESS_PDF_INFO}")
endif()

# Slide 1 in grey at 72 dots per inch: one pixel per point.
execute_process(COMMAND ${PDFTOPPM} -f 1 -l 1 -r 72 -gray deck.pdf page RESULT_VARIABLE rc)
file(GLOB _pages page-*.pgm)
list(LENGTH _pages _n)
if(NOT rc EQUAL 0 OR NOT _n EQUAL 1)
  message(FATAL_ERROR "pdftoppm rendered no page: exit ${rc}")
endif()
list(GET _pages 0 _page)
file(READ ${_page} _head LIMIT 32)
if(NOT _head MATCHES "^(P5\n([0-9]+) ([0-9]+)\n255\n)")
  message(FATAL_ERROR "not a grey PGM picture")
endif()
string(LENGTH "${CMAKE_MATCH_1}" _header)
set(_width ${CMAKE_MATCH_2})
set(_height ${CMAKE_MATCH_3})

# Not blank: a fair share of the pixels is not white.
file(READ ${_page} _pixels OFFSET ${_header} HEX)
string(REGEX REPLACE "f" "" _inked "${_pixels}")
string(LENGTH "${_inked}" _inked_digits)
math(EXPR _floor "${_width} * ${_height} / 50")
if(_inked_digits LESS _floor)
  message(FATAL_ERROR "slide 1 renders (nearly) blank: ${_inked_digits} non-white hex digits")
endif()

# The grey level at a point (in points from the top left of the slide).
function(grey_at x y out)
  math(EXPR _at "${_header} + ${y} * ${_width} + ${x}")
  file(READ ${_page} _byte OFFSET ${_at} LIMIT 1 HEX)
  math(EXPR _v "0x${_byte}")
  set(${out} ${_v} PARENT_SCOPE)
endfunction()
# Where the model puts a shape, the page is inked; where it puts none, white.
foreach(_spot IN ITEMS "180 420 freeform triangle" "620 240 dot inside the nested group"
                       "380 290 box inside the group" "765 205 picture" "100 45 gradient title box")
  string(REPLACE " " ";" _parts "${_spot}")
  list(GET _parts 0 _x)
  list(GET _parts 1 _y)
  grey_at(${_x} ${_y} _g)
  if(_g GREATER 240)
    message(FATAL_ERROR "no ink at ${_spot} (grey ${_g})")
  endif()
endforeach()
foreach(_spot IN ITEMS "150 200 empty" "800 430 hidden shape")
  string(REPLACE " " ";" _parts "${_spot}")
  list(GET _parts 0 _x)
  list(GET _parts 1 _y)
  grey_at(${_x} ${_y} _g)
  if(_g LESS 250)
    message(FATAL_ERROR "ink at ${_spot} (grey ${_g})")
  endif()
endforeach()
