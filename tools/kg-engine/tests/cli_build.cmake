# kg-engine build: a chart document into its drawing, the two error texts and
# the SVG picture.
set(_build_dir "${CMAKE_CURRENT_BINARY_DIR}/build-cases")
file(MAKE_DIRECTORY "${_build_dir}")

file(WRITE "${_build_dir}/bars.json" [=[
{"chartType": "stackedBar", "canvas": {"width": 800, "height": 450},
 "seriesData": [["", "A", "B"], ["North", 37, 20], ["South", 12, 8]],
 "axes": {"left": {"id": "primaryRange", "visible": true}, "bottom": {"id": "domain", "visible": true}}}
]=])
# The frame comes first and the generator is the build's; with --svg the
# drawing's JSON only on request.
expect_run(ARGS build ${_build_dir}/bars.json EXIT 0
           STDOUT "\"elements\": \\[\n    {[^}]*\"id\": \"frame\".*\"generator\": \"kg-pptx-engine\"")
expect_run(ARGS build ${_build_dir}/bars.json --svg ${_build_dir}/bars.svg EXIT 0
           STDOUT "^{\n  \"bytes\": [0-9]+,\n  \"elements\": [0-9]+,\n  \"svg\": \"[^\"]*bars.svg\"\n}")
file(READ "${_build_dir}/bars.svg" _bars_svg)
if(NOT _bars_svg MATCHES "<svg ")
  message(FATAL_ERROR "build --svg wrote no SVG picture: ${_bars_svg}")
endif()

file(WRITE "${_build_dir}/radar.json" [=[{"chartType": "radar", "seriesData": [["", "A"], ["S", 1]]}]=])
expect_run(ARGS build ${_build_dir}/radar.json EXIT 1 STDERR "chart type \"radar\" is not drawn yet")
file(WRITE "${_build_dir}/untyped.json" [=[{"seriesData": [["", "A"], ["S", 1]]}]=])
expect_run(ARGS build ${_build_dir}/untyped.json EXIT 1 STDERR "chart type null is not drawn yet")
file(WRITE "${_build_dir}/empty.json" [=[{"chartType": "clusteredBar", "seriesData": [[""], ["S"]]}]=])
expect_run(ARGS build ${_build_dir}/empty.json EXIT 1 STDERR "the chart has no values to draw")
# The header row alone, the categories named and no series under them: refused
# with the same message rather than drawn as empty axes.
file(WRITE "${_build_dir}/header-only.json" [=[{"chartType": "combo", "seriesData": [["", "Q1", "Q2", "Q3"]]}]=])
expect_run(ARGS build ${_build_dir}/header-only.json --svg ${_build_dir}/header-only.svg EXIT 1
           STDERR "the chart has no values to draw" STDOUT "^$")
expect_run(ARGS build EXIT 2 STDERR "build takes DOC.json")

# Every kind of annotation on a horizontal bar chart: arrows, level arrow,
# level line and shaded region all drawn, the picture written.
file(WRITE "${_build_dir}/annotated.json" [=[
{"chartType": "stackedBar", "orientation": "horizontal", "canvas": {"width": 800, "height": 450},
 "seriesData": [["", "A", "B", "C"], ["North", 37, 20, 45], ["South", 12, 8, 5]],
 "annotations": {"differenceArrows": {"d": {"start": 0, "end": 2}}, "cagrs": {"c": {"start": 0, "end": 2}},
                 "levelArrows": {"l": {"anchorPoints": [{"columnIndex": 0}, {"columnIndex": 1}]}},
                 "levelLines": {"h": {"value": 30}}, "shadedRegions": {"s": {"y": {"from": 10, "to": 20}}}}}
]=])
expect_run(ARGS build ${_build_dir}/annotated.json --svg ${_build_dir}/annotated.svg --json EXIT 0
           STDOUT "shaded-region-s-body.*annotation-d-line.*annotation-c-line.*annotation-l-line.*annotation-hll-line-h-line")
file(READ "${_build_dir}/annotated.svg" _annotated_svg)
if(NOT _annotated_svg MATCHES "<svg ")
  message(FATAL_ERROR "build --svg wrote no SVG picture of the annotated chart")
endif()

# The per-series stroke lists of the bars may be objects keyed by the series
# index as well as arrays: series 1 gets its own colour and width, series 0
# keeps the white 1 px outline.
file(WRITE "${_build_dir}/keyed_strokes.json" [=[
{"chartType": "stackedBar", "canvas": {"width": 800, "height": 450},
 "seriesData": [["", "A", "B"], ["North", 37, 20], ["South", 12, 8]],
 "bar": {"seriesStrokes": {"1": "#FF0000"}, "seriesStrokeWidths": {"1": 2}},
 "axes": {"left": {"id": "primaryRange", "visible": true}, "bottom": {"id": "domain", "visible": true}}}
]=])
execute_process(COMMAND ${KG_TOOL} build ${_build_dir}/keyed_strokes.json RESULT_VARIABLE rc OUTPUT_VARIABLE _drawing)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "build of the keyed stroke lists failed (${rc})")
endif()
string(JSON _n LENGTH "${_drawing}" elements)
math(EXPR _last "${_n} - 1")
set(_strokes "")
foreach(_i RANGE ${_last})
  string(JSON _id GET "${_drawing}" elements ${_i} id)
  if(_id MATCHES "^segment-0-[01]$")
    string(JSON _colour GET "${_drawing}" elements ${_i} stroke color)
    string(JSON _width GET "${_drawing}" elements ${_i} stroke_width)
    list(APPEND _strokes "${_id}=${_colour}/${_width}")
  endif()
endforeach()
if(NOT _strokes STREQUAL "segment-0-0=#FFFFFF/0.75;segment-0-1=#FF0000/1.5")
  message(FATAL_ERROR "keyed stroke lists drawn as ${_strokes}")
endif()

# Every command reads a chart document within one bound (4 MiB, four times
# what a chart stores): a document of that size builds; one byte more is
# refused by build as by get, before anything is built.
set(_head [=[{"chartType": "clusteredBar", "seriesData": [["", "A"], ["S", 1]], "pad": "]=])
string(LENGTH "${_head}\"}" _frame)
math(EXPR _pad "4194304 - ${_frame}")
string(REPEAT "x" ${_pad} _padding)
file(WRITE "${_build_dir}/at-bound.json" "${_head}${_padding}\"}")
file(WRITE "${_build_dir}/over-bound.json" "${_head}${_padding}x\"}")
expect_run(ARGS build ${_build_dir}/at-bound.json --svg ${_build_dir}/at-bound.svg EXIT 0 STDOUT "\"elements\": [1-9]")
foreach(_command "build" "get;chartType")
  list(INSERT _command 1 ${_build_dir}/over-bound.json)
  expect_run(ARGS ${_command} EXIT 1 STDERR "json_too_large: [^\n]*over-bound.json: ")
endforeach()
