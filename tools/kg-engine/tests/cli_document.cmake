# Chart document commands: default, get, set, check, build-defaults.
set(_doc_data "${CMAKE_CURRENT_LIST_DIR}/../../../src-pptx-com-addin/engine/tests/data/document")

# A new donut is a pie chart without an id, with its keys sorted.
expect_run(ARGS default donut EXIT 0
           STDOUT "^{\n  \"annotations\": {.*\n  \"chartType\": \"pie\",\n  \"combo\": .*\"waterfall\": {")
execute_process(COMMAND ${KG_TOOL} default donut OUTPUT_VARIABLE _donut)
if(_donut MATCHES "\n  \"id\":")
  message(FATAL_ERROR "kg-engine default donut: the document keeps its id")
endif()
expect_run(ARGS default Pie EXIT 1 STDERR "not_found: no default document for chart type 'Pie'")
expect_run(ARGS default EXIT 2 STDERR "default takes one chart type name")

expect_run(ARGS get ${_doc_data}/small-chart.json legend.colors.+1 EXIT 0 STDOUT "^\"#FF4500\"\n$")
expect_run(ARGS get ${_doc_data}/small-chart.json legend.colors.2 EXIT 1
           STDERR "not_found: no value at path 'legend.colors.2'")
expect_run(ARGS get - seriesData.1 INPUT ${_doc_data}/small-chart.json EXIT 0 STDOUT "\"Series 1\",\n  10,\n  20")

expect_run(ARGS set ${_doc_data}/small-chart.json legend.frame.fill "\"#FFFFFF\"" EXIT 0
           STDOUT "\"frame\": {\n      \"fill\": \"#FFFFFF\"\n    }")
expect_run(ARGS set ${_doc_data}/small-chart.json legend.positon "\"top\"" EXIT 1
           STDERR "legend.positon: legend has no property positon; nearest valid keys: position\n$")
expect_run(ARGS set ${_doc_data}/small-chart.json title..text "\"x\"" EXIT 1
           STDERR "bad property path 'title..text'")
expect_run(ARGS set ${_doc_data}/small-chart.json title.fontSize "{" EXIT 1 STDERR "invalid_json: value: ")
# Without a surface the engine's own checks answer, as the engine writes.
expect_run(ARGS set ${_doc_data}/small-chart.json title.fontSize 60 EXIT 0 STDOUT "\"fontSize\": 60")
expect_run(ARGS set ${_doc_data}/small-chart.json title.fontSize -1 EXIT 1 STDERR "title.fontSize takes 0 to ")
expect_run(ARGS set ${_doc_data}/small-chart.json annotations.dataLabels.visible "\"yes\"" EXIT 1
           STDERR "annotations.dataLabels.visible takes boolean or array, not string")
# With a surface the settings registry comes first: the value converted as
# a setting reads it, then each surface's policy answers.
expect_run(ARGS set ${_doc_data}/small-chart.json title.fontSize "\" 12.5\"" --surface ui EXIT 0 STDOUT "\"fontSize\": 13[,\n]")
expect_run(ARGS set ${_doc_data}/small-chart.json title.fontSize 60 --surface ui EXIT 1
           STDERR "setting_refused: Title size: 60 adjusted to 48 \\(allowed 8.+48\\)\\.")
expect_run(ARGS set ${_doc_data}/small-chart.json title.fontSize 60 --surface template EXIT 0 STDOUT "\"fontSize\": 60")
expect_run(ARGS set ${_doc_data}/small-chart.json --surface load title.fontSize "\"big\"" EXIT 1
           STDERR "setting_refused: Title size: must be a number\\.")
expect_run(ARGS set ${_doc_data}/small-chart.json legend.colors.1 "\"red\"" --surface mcp EXIT 1
           STDERR "setting_refused: Color palette: \"red\" is not a six-digit hex color\\.")

expect_run(ARGS check ${_doc_data}/small-chart.json EXIT 0 STDOUT "\"failed\": 0")
# Values first, then the keys the schema does not know, each with the
# message and suggestions of the checked write.
string(CONCAT _bad_values_err
       "chartType takes one of \"barMekko\".*legend.entryGap takes 0 to 6\n"
       "title.fontWeight takes one of \"normal\", \"bold\"\n"
       "customNote: the chart document has no property customNote\n"
       "legend.positon: legend has no property positon; nearest valid keys: position\n$")
expect_run(ARGS check ${_doc_data}/bad-values.json EXIT 1 STDOUT "\"failed\": 5" STDERR "${_bad_values_err}")
# seriesVisibility is the engine's own key although the schema does not name it.
expect_run(ARGS check ${_doc_data}/hidden-series.json EXIT 0 STDOUT "\"failed\": 0")
execute_process(COMMAND ${KG_TOOL} default stackedBar OUTPUT_FILE "${CMAKE_CURRENT_BINARY_DIR}/kg-engine-stackedBar.json")
expect_run(ARGS check - INPUT "${CMAKE_CURRENT_BINARY_DIR}/kg-engine-stackedBar.json" EXIT 0 STDOUT "\"failed\": 0")

set(_defaults_out "${CMAKE_CURRENT_BINARY_DIR}/kg-engine-defaults")
file(REMOVE_RECURSE "${_defaults_out}")
expect_run(ARGS build-defaults --out ${_defaults_out} EXIT 0
           STDOUT "^barMekko [0-9]+ bytes, plot [0-9.]+,[0-9.]+ [0-9.]+x[0-9.]+, settled in [1-5] pass(es)?\nbubble [0-9]+ bytes, plot .*\ndonut [0-9]+ bytes, no cartesian plot\n.*\nwaterfall [0-9]+ bytes, plot [^\n]*settled[^\n]*\n14 default documents built into ")
foreach(_type barMekko bubble clusteredBar combo donut line mekko pie scatter stackedArea stackedArea100
              stackedBar stackedBar100 waterfall)
  if(NOT EXISTS "${_defaults_out}/${_type}.json")
    message(FATAL_ERROR "kg-engine build-defaults: ${_type}.json missing")
  endif()
  if(NOT _type MATCHES "^(pie|donut)$" AND NOT EXISTS "${_defaults_out}/${_type}.layout.json")
    message(FATAL_ERROR "kg-engine build-defaults: ${_type}.layout.json missing")
  endif()
endforeach()
