# kg-engine layout: the settled plot of every cartesian default document.
set(_plot_dir "${CMAKE_CURRENT_BINARY_DIR}/plot-cases")
file(MAKE_DIRECTORY "${_plot_dir}")

foreach(_type barMekko bubble clusteredBar combo line mekko scatter stackedArea stackedArea100 stackedBar
        stackedBar100 waterfall)
  execute_process(COMMAND ${KG_TOOL} default ${_type} OUTPUT_FILE "${_plot_dir}/${_type}.json" RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "kg-engine default ${_type} failed")
  endif()
  # A settled plot of positive width and height (no sign before the number).
  expect_run(ARGS layout "${_plot_dir}/${_type}.json" EXIT 0
             STDOUT "\"plot\": {.*\"rect\": {\n      \"height\": [1-9][0-9.]*,\n      \"left\": [0-9.]+,\n      \"top\": [0-9.]+,\n      \"width\": [1-9][0-9.]*\n    },\n(    \"scatterAxis\": {.*\n    },\n)?    \"settled\": true,")
endforeach()

# A pie chart has no plot rectangle.
execute_process(COMMAND ${KG_TOOL} default pie OUTPUT_FILE "${_plot_dir}/pie.json")
expect_run(ARGS layout "${_plot_dir}/pie.json" EXIT 0)
execute_process(COMMAND ${KG_TOOL} layout "${_plot_dir}/pie.json" OUTPUT_VARIABLE _pie_out)
if(_pie_out MATCHES "\"plot\"")
  message(FATAL_ERROR "kg-engine layout: a pie chart printed a plot")
endif()

# A horizontal line chart with data labels lists its unserved request.
file(WRITE "${_plot_dir}/horizontal-line.json" [=[
{"chartType": "line", "orientation": "horizontal", "canvas": {"width": 600, "height": 400},
 "seriesData": [["", "A", "B"], ["S", 1, 2]],
 "annotations": {"dataLabels": {"visible": true}}}
]=])
expect_run(ARGS layout "${_plot_dir}/horizontal-line.json" EXIT 0
           STDOUT "\"unservedRequests\": \\[\n      \"data labels or arrows on a horizontal line\"\n    \\]")
