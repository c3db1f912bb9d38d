# The deck `make run` writes: fourteen slides, one native chart of each
# default type. LibreOffice Impress opens it; every slide renders with ink
# on it and differs from every other; reading the deck back gives each
# chart's document as the default document of its type.
include(${CMAKE_CURRENT_LIST_DIR}/impress_pdf.cmake)

file(REMOVE charts.pdf)
file(GLOB _old slide-*.pgm)
if(_old)
  file(REMOVE ${_old})
endif()
expect_run(ARGS chart-deck charts.pptx EXIT 0 STDOUT "\"type\": \"waterfall\"")
execute_process(COMMAND ${KG_TOOL} charts charts.pptx OUTPUT_VARIABLE charts RESULT_VARIABLE rc)
string(JSON n LENGTH "${charts}" charts)
if(NOT rc EQUAL 0 OR NOT n EQUAL 14)
  message(FATAL_ERROR "kg-ppt charts found ${n} charts (exit ${rc})")
endif()

impress_to_pdf(charts.pptx 14)

impress_pages_inked(charts.pdf slide 14)
set(_seen "")
foreach(_page IN LISTS IMPRESS_PAGES)
  file(MD5 ${_page} _sum)
  list(FIND _seen ${_sum} _same)
  if(NOT _same EQUAL -1)
    message(FATAL_ERROR "${_page} renders the same as another slide")
  endif()
  list(APPEND _seen ${_sum})
endforeach()

# Each slide against the chart's own picture: the engine's SVG of the
# default document, turned into PDF by rsvg-convert (at 72 dpi, so its
# units stay points) and rendered by pdftoppm like the slides. At 192 dpi a
# chart pixel is two picture pixels; ink must find ink within one chart
# pixel (the slide's texts are measured by the add-in, the SVG's by the
# engine alone), and a curve drawn through its control points as straight
# lines leaves bands of unmatched ink far beyond that.
find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "the consumer test needs rsvg-convert: run scripts/install-deps.sh")
endif()
if(NOT KG_ENGINE OR NOT KG_INK)
  message(FATAL_ERROR "the consumer test needs kg-engine and kg-ink (KG_ENGINE, KG_INK)")
endif()

# A length in points (at most two decimals, as the chart frames are) as
# whole pixels at 192 dpi; a length off that grid fails.
function(points_to_pixels points out)
  if(NOT points MATCHES "^([0-9]+)(\\.([0-9]?[0-9]?)0*)?$")
    message(FATAL_ERROR "'${points}' is not a length in points with at most two decimals")
  endif()
  string(SUBSTRING "${CMAKE_MATCH_3}00" 0 2 _hundredths)
  math(EXPR _scaled "(${CMAKE_MATCH_1}${_hundredths}) * 8")
  math(EXPR _rest "${_scaled} % 300")
  if(NOT _rest EQUAL 0)
    message(FATAL_ERROR "${points} pt is not a whole number of pixels at 192 dpi")
  endif()
  math(EXPR _px "${_scaled} / 300")
  set(${out} ${_px} PARENT_SCOPE)
endfunction()

file(GLOB _old page-*.pgm chart-*.*)
if(_old)
  file(REMOVE ${_old})
endif()
execute_process(COMMAND ${PDFTOPPM} -r 192 -gray charts.pdf page RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pdftoppm could not render the deck at 192 dpi: exit ${rc}")
endif()
math(EXPR _last "${n} - 1")
foreach(_i RANGE ${_last})
  string(JSON _type GET "${charts}" charts ${_i} document chartType)
  string(JSON _x GET "${charts}" charts ${_i} origin 0)
  string(JSON _y GET "${charts}" charts ${_i} origin 1)
  math(EXPR _page "${_i} + 1")
  if(_page LESS 10)
    set(_page "0${_page}")
  endif()
  # The picture is drawn from the document the slide's chart stores.
  string(JSON _doc GET "${charts}" charts ${_i} document)
  file(WRITE chart-${_page}.json "${_doc}")
  string(JSON _w GET "${_doc}" canvas width)
  string(JSON _h GET "${_doc}" canvas height)
  execute_process(COMMAND ${KG_ENGINE} build chart-${_page}.json --svg chart-${_page}.svg
                  OUTPUT_QUIET RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "kg-engine could not draw slide ${_page}'s chart: ${err}")
  endif()
  execute_process(COMMAND ${RSVG_CONVERT} --dpi-x 72 --dpi-y 72 -f pdf -o chart-${_page}.pdf chart-${_page}.svg
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "rsvg-convert could not convert slide ${_page}'s chart: ${err}")
  endif()
  execute_process(COMMAND ${PDFTOPPM} -r 192 -gray -singlefile chart-${_page}.pdf chart-${_page} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pdftoppm could not render slide ${_page}'s chart picture: exit ${rc}")
  endif()
  # The canvas is in pixels, the frame in points (3/4 of them).
  points_to_pixels(${_x} _left)
  points_to_pixels(${_y} _top)
  math(EXPR _cw "${_w} * 2")
  math(EXPR _ch "${_h} * 2")
  execute_process(COMMAND ${KG_INK} compare page-${_page}.pgm chart-${_page}.pgm --crop ${_left},${_top},${_cw},${_ch}
                          --reach 2
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "slide ${_page} (${_type}) does not show what the chart's own picture shows: ${err}")
  endif()
endforeach()
