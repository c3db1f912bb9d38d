# kg-engine layout: the value axis of a chart document as JSON.
set(_layout_dir "${CMAKE_CURRENT_BINARY_DIR}/layout-cases")
file(MAKE_DIRECTORY "${_layout_dir}")

# Stacked totals 37 and -12: with the step 10 the axis runs from -20 to 40.
file(WRITE "${_layout_dir}/stacked.json" [=[
{"chartType": "stackedBar", "canvas": {"width": 600, "height": 450},
 "seriesData": [["", "A"], ["Up", 37], ["Down", -12]],
 "axes": {"left": {"id": "primaryRange", "labels": {"fontSize": 12}}}}
]=])
expect_run(ARGS layout ${_layout_dir}/stacked.json --step 10 EXIT 0
           STDOUT "\"max\": 40.0,\n    \"min\": -20.0,.*\"step\": 10.0,\n    \"ticks\": \\[\n      -20.0,\n      -10.0,\n      0.0,\n      10.0,\n      20.0,\n      30.0,\n      40.0\n    \\]")
expect_run(ARGS layout - INPUT ${_layout_dir}/stacked.json EXIT 0
           STDOUT "\"valueAxis\": {\n    \"breaks\": \\[\\],.*\"dataRange\": {\n      \"max\": 37.0,\n      \"min\": -12.0\n    }")

# A step of 1e-9 over 0..100 would be 10^11 ticks: the settled plot's tick
# step, chosen again for the axis length (the default canvas), is a whole 20.
file(WRITE "${_layout_dir}/tiny-step.json" [=[
{"chartType": "stackedBar", "seriesData": [["", "A"], ["S", 100]],
 "axes": {"left": {"id": "primaryRange", "labels": {"customTickInterval": 1e-9}}}}
]=])
expect_run(ARGS layout ${_layout_dir}/tiny-step.json EXIT 0 STDOUT "\"step\": 20.0,\n    \"ticks\": \\[\n      0.0,\n      20.0,\n      40.0,\n      60.0,\n      80.0,\n      100.0\n    \\]")

# Waterfall charts add their columns.
file(WRITE "${_layout_dir}/waterfall.json" [=[
{"chartType": "waterfall", "seriesData": [["", "a", "b", "c", "d"], ["V", 100, -30, 20, 0]],
 "waterfall": {"columns": {"3": {"isTotal": true}}}}
]=])
expect_run(ARGS layout ${_layout_dir}/waterfall.json EXIT 0
           STDOUT "\"waterfall\": {\n    \"columns\": \\[.*\"endTotal\": 70.0,.*\"endTotal\": 90.0,.*\"isTotal\": true,")

# Breaks are kept between bar ends.
file(WRITE "${_layout_dir}/breaks.json" [=[
{"chartType": "stackedBar", "seriesData": [["", "a", "b"], ["S", 10, 150]],
 "axes": {"left": {"id": "primaryRange",
                   "breaks": [{"domainStart": 20, "domainEnd": 120, "gapPixels": 6}]}}}
]=])
expect_run(ARGS layout ${_layout_dir}/breaks.json --step 50 EXIT 0
           STDOUT "\"breaks\": \\[\n      {\n        \"end\": 120.0,\n        \"gapPixels\": 6.0,\n        \"start\": 20.0\n      }\n    \\]")

# Direct labels at the right edge without a value axis: the padding solver
# runs again once to give back the room the bars leave free, and the report
# lists the placed labels.
file(WRITE "${_layout_dir}/direct-labels.json" [=[
{"chartType": "stackedBar", "canvas": {"width": 600, "height": 400},
 "seriesData": [["", "a", "b"], ["North", 1, 2], ["South", 2, 1]],
 "directLabels": {"visible": true}}
]=])
expect_run(ARGS layout ${_layout_dir}/direct-labels.json EXIT 0
           STDOUT "\"directLabels\": {\n    \"labels\": \\[\n      {\n        \"anchor\": {.*\"lines\": \\[\n          \"North\"\n        \\],.*\"placement\": \"right\"\n  },.*\"directLabelSpace\": 1.0,.*\"paddingRuns\": 2,")

file(WRITE "${_layout_dir}/bubble.json" [=[{"chartType": "radar", "seriesData": [["", "x"]]}]=])
expect_run(ARGS layout ${_layout_dir}/bubble.json EXIT 1
           STDERR "not_laid_out: .*bubble.json: a chart of type 'radar' has no value axis layout")
file(WRITE "${_layout_dir}/broken.json" "{")
expect_run(ARGS layout ${_layout_dir}/broken.json EXIT 1 STDERR "invalid_json")
expect_run(ARGS layout EXIT 2 STDERR "layout takes a document")
expect_run(ARGS layout ${_layout_dir}/stacked.json --step -3 EXIT 2 STDERR "--step takes a positive number")

# A scatter chart's plot carries its horizontal axis: x 12 .. 37 starts at 0
# and ends on a multiple of the step.
file(WRITE "${_layout_dir}/scatter.json" [=[
{"chartType": "scatter", "canvas": {"width": 600, "height": 400},
 "seriesData": [["", "X", "Y"], ["p", 12, 1], ["q", 37, 2]],
 "axes": {"bottom": {"labels": {"fontSize": 12}}}}
]=])
expect_run(ARGS layout ${_layout_dir}/scatter.json EXIT 0
           STDOUT "\"scatterAxis\": {\n *\"max\": [1-9][0-9.]*,\n *\"min\": 0.0,\n *\"niceMax\": [0-9.]+,\n *\"niceMin\": 0.0,\n *\"step\": [1-9][0-9.]*,\n *\"ticks\": \\[\n *{\n *\"value\": 0.0,")

# Numbers near the ends of the double range lay out within the document's
# finite range: no null (a non-finite number) where a number belongs.
set(_hostile "${CMAKE_CURRENT_LIST_DIR}/../../../src-pptx-com-addin/engine/tests/data/hostile")
foreach(_doc huge-series-values huge-canvas-and-fonts)
  execute_process(COMMAND ${KG_TOOL} layout ${_hostile}/${_doc}.json
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  # Unset custom bounds and a label set without a number format are nulls by design.
  string(REGEX REPLACE "\"customBounds\": {[^}]*}" "" _out "${_out}")
  string(REPLACE "\"numberFormat\": null" "" _out "${_out}")
  if(NOT _rc EQUAL 0 OR _out MATCHES "null")
    message(FATAL_ERROR "kg-engine layout ${_doc}.json: exit ${_rc}, a null in the layout\n${_out}\n${_err}")
  endif()
endforeach()
expect_run(ARGS check ${_hostile}/huge-series-values.json EXIT 1
           STDERR "seriesData.1.1 takes -1e\\+100 to 1e\\+100\n")

# A data grid beyond the bounds is refused with the bound it breaks.
string(REPEAT ", 1" 1001 _cells)
file(WRITE "${_layout_dir}/too-many-categories.json"
     "{\"chartType\": \"stackedBar\", \"seriesData\": [[\"\"${_cells}], [\"S\"${_cells}]]}")
expect_run(ARGS layout ${_layout_dir}/too-many-categories.json EXIT 1
           STDERR "data_too_large: .*too-many-categories.json: seriesData holds 1001 categories; a chart takes at most 1000\n")
expect_run(ARGS check ${_layout_dir}/too-many-categories.json EXIT 1
           STDERR "seriesData holds 1001 categories; a chart takes at most 1000\n")

# An area on a short canvas whose passes end unsettled, the tick step taking
# turns with the room kept for its totals: the plot's tickStep is the step
# the value axis is drawn with, not the one the last pass chose after its
# bands were built.
run(_unsettled default stackedArea)
string(JSON _unsettled SET "${_unsettled}" canvas height 120)
string(JSON _unsettled SET "${_unsettled}" subtitle visible true)
string(JSON _unsettled SET "${_unsettled}" footnote visible true)
string(JSON _unsettled SET "${_unsettled}" annotations totals visible true)
string(JSON _unsettled SET "${_unsettled}" seriesData [=[[["", "C0", "C1"], ["S1", 124, 124], ["S2", -103, -103]]]=])
file(WRITE "${_layout_dir}/unsettled.json" "${_unsettled}")
run(_laid layout ${_layout_dir}/unsettled.json)
string(JSON _settled GET "${_laid}" plot settled)
string(JSON _plot_step GET "${_laid}" plot tickStep)
string(JSON _axis_step GET "${_laid}" valueAxis step)
if(_settled OR NOT _plot_step STREQUAL _axis_step)
  message(FATAL_ERROR "unsettled layout: plot.tickStep ${_plot_step}, valueAxis.step ${_axis_step}, settled ${_settled}")
endif()
