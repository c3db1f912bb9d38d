# think-cell charts converted: each fixture deck (written by
# scripts/gen-tc-fixtures.py) gets one native chart of the mapped type in
# place of the think-cell chart's shapes, which are gone; the native chart
# reads back with the mapped document; Impress renders every converted deck
# with ink. A deck whose data object is damaged is saved unchanged and its
# chart reported with the reader's code.
include(${CMAKE_CURRENT_LIST_DIR}/impress_pdf.cmake)
set(_data "${CMAKE_CURRENT_LIST_DIR}/../../../src-pptx-com-addin/tc/tests/data")

foreach(_case "pie;pie;#FF8000" "donut;donut;#8B0000" "scatter;scatter;#C00000" "bubble;bubble;#C00000"
              "stacked;stackedBar;#4472C4" "barmekko;barMekko;#ED7D31")
  list(GET _case 0 _kind)
  list(GET _case 1 _type)
  list(GET _case 2 _colour)
  file(REMOVE out_${_kind}.pptx out_${_kind}.pdf)
  file(GLOB _old ${_kind}-*.pgm)
  if(_old)
    file(REMOVE ${_old})
  endif()
  expect_run(ARGS convert ${_data}/tc_${_kind}.pptx --out out_${_kind}.pptx EXIT 0
             STDOUT "\"chart_type\": \"${_type}\"")
  execute_process(COMMAND ${KG_TOOL} charts out_${_kind}.pptx OUTPUT_VARIABLE charts RESULT_VARIABLE rc)
  string(JSON n LENGTH "${charts}" charts)
  string(JSON first GET "${charts}" charts 0 document legend colors 0)
  if(NOT rc EQUAL 0 OR NOT n EQUAL 1 OR NOT first STREQUAL "${_colour}")
    message(FATAL_ERROR "${_kind}: ${n} charts, first legend colour ${first} (exit ${rc})")
  endif()
  execute_process(COMMAND ${KG_TOOL} dump out_${_kind}.pptx OUTPUT_VARIABLE dump)
  if(dump MATCHES "tc_${_kind}_frame")
    message(FATAL_ERROR "${_kind}: the think-cell chart's frame is still on the slide")
  endif()
endforeach()

# One Impress run for the six decks: each gives a one-page PDF with ink.
soffice_convert(FILTER pdf OUTDIR . INPUTS out_pie.pptx out_donut.pptx out_scatter.pptx out_bubble.pptx out_stacked.pptx
                out_barmekko.pptx OUTPUTS out_pie.pdf out_donut.pdf out_scatter.pdf out_bubble.pdf out_stacked.pdf
                out_barmekko.pdf)
foreach(_kind pie donut scatter bubble stacked barmekko)
  impress_pages_inked(out_${_kind}.pdf ${_kind} 1)
endforeach()

# Every chart refused and none converted: a failure (exit 1), nothing saved.
file(REMOVE out_damaged.pptx)
expect_run(ARGS convert ${_data}/tc_damaged.pptx --out out_damaged.pptx EXIT 1
           STDOUT "\"code\": \"damaged_slide_data\".*\"file\": null" STDERR "a sector chain loops")
if(EXISTS out_damaged.pptx)
  message(FATAL_ERROR "convert saved a deck in which no chart was converted")
endif()
expect_run(ARGS convert EXIT 2)
