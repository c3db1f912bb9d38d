# kg-ppt script with the element toolbar: on each default chart of the chart
# deck the selected chart shows its built chart-level toolbar ("Chart
# Settings": chart type where the chart offers one, series table, quick
# styles, "Data" last); then a click on an axis line selects it and the
# module toolbar shows that axis line's own toolbar (colour, width and, for
# an axis that may move, the two side buttons with the present side
# pressed); the overlay-state snapshot lists their controls. On the pie
# and the donut a click on a slice shows the slice's "Fill" and "Stroke"
# tabs, one on a series label its "Text" (family, size steps and read-out,
# colour) and "Display" toolbars (the default pie labels show their names
# only); a click in the donut's hole selects nothing and the chart-level
# toolbar stays.
expect_run(ARGS chart-deck charts.pptx EXIT 0)

# One row per slide (sorted type names): slide, click x and y in slide
# points (the chart group lies at 180, 101.25 pt), the element the click
# selects ("-" none), the side buttons expected ("-" none, "chart" for the
# chart-level toolbar, "slice" and "label" for a pie slice's and a pie series
# label's toolbars). A slide's second row comes after another slide's, so
# that the chart is selected afresh. The pointer leaves the slide's charts
# before each slide change: resting on the next chart's empty plot area it
# would hover it, and a click on the plot's corner would then take its grip.
set(_cases
  "1 539.4 420.0 axisLine-bottom -"  # barMekko
  "2 544.0 420.0 axisLine-bottom bottom,top"  # bubble
  "3 262.8 300.9 axisLine-left left,right"  # clusteredBar
  "4 282.9 300.9 axisLine-left left,right"  # combo
  "5 480 269.2 - chart"  # donut
  "6 262.8 128.3 axisLine-left left,right"  # line
  "7 293.6 299.7 axisLine-left left,right"  # mekko
  "8 580 271 slice-0 slice"  # pie
  "9 544.0 420.0 axisLine-bottom bottom,top"  # scatter
  "10 262.8 297.3 axisLine-left left,right"  # stackedArea
  "11 269.4 137.1 axisLine-left left,right"  # stackedArea100
  "12 262.8 300.9 axisLine-left left,right"  # stackedBar
  "13 280.1 299.7 axisLine-left left,right"  # stackedBar100
  "14 209.0 300.3 axisLine-left left,right"  # waterfall
  "8 649.5 246.6 seriesLabel-0 label"  # pie
  "5 370 271 slice-2 slice"  # donut
)
set(_script "")
foreach(_case IN LISTS _cases)
  string(REPLACE " " ";" _f "${_case}")
  list(GET _f 0 _slide)
  list(GET _f 1 _x)
  list(GET _f 2 _y)
  string(APPEND _script
    "{\"action\": \"pointer\", \"x\": 20, \"y\": 20}\n"
    "{\"action\": \"slide\", \"index\": ${_slide}}\n"
    "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}\n"
    "{\"action\": \"wait\", \"ms\": 50, \"state\": true}\n"
    "{\"action\": \"click\", \"x\": ${_x}, \"y\": ${_y}}\n"
    "{\"action\": \"wait\", \"ms\": 50, \"state\": true}\n")
endforeach()
string(APPEND _script "{\"action\": \"snapshot\", \"file\": \"element_toolbar.png\"}\n")
file(WRITE element_toolbar.jsonl "${_script}")
execute_process(COMMAND ${KG_TOOL} script charts.pptx element_toolbar.jsonl
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")

set(_line 6)
foreach(_case IN LISTS _cases)
  string(REPLACE " " ";" _f "${_case}")
  list(GET _f 3 _element)
  list(GET _f 4 _sides)
  list(GET _replies ${_line} _reply)
  math(EXPR _chart_line "${_line} - 2")
  list(GET _replies ${_chart_line} _chart_reply)
  math(EXPR _line "${_line} + 6")
  # The selected chart: its own chart-level toolbar, built from the chart.
  string(JSON _chart_bar GET "${_chart_reply}" state overlay module_toolbar)
  string(JSON _chart_level GET "${_chart_bar}" level)
  string(JSON _chart_title GET "${_chart_bar}" groups 0 title)
  string(JSON _chart_n LENGTH "${_chart_bar}" groups 0 controls)
  math(EXPR _chart_last "${_chart_n} - 1")
  string(JSON _chart_first GET "${_chart_bar}" groups 0 controls 0 id)
  string(JSON _chart_data GET "${_chart_bar}" groups 0 controls ${_chart_last} id)
  set(_first_expected "generalChart.chartType")
  if(_case MATCHES "^(2|5|8|9|14) ")  # bubble, donut, pie, scatter, waterfall: no type choice
    set(_first_expected "generalChart.seriesVisibility")
  endif()
  if(NOT _chart_level STREQUAL "chart" OR NOT _chart_title STREQUAL "Chart Settings"
     OR NOT _chart_first STREQUAL _first_expected OR NOT _chart_data STREQUAL "generalChart.data")
    message(FATAL_ERROR "not the chart's own chart-level toolbar (${_case}): ${_chart_bar}")
  endif()
  string(JSON _bar GET "${_reply}" state overlay module_toolbar)
  string(JSON _show GET "${_bar}" show)
  string(JSON _level GET "${_bar}" level)
  if(NOT _show)
    message(FATAL_ERROR "no toolbar after the click (${_case}): ${_bar}")
  endif()
  if(_sides STREQUAL "chart")
    if(NOT _level STREQUAL "chart")
      message(FATAL_ERROR "expected the chart-level toolbar (${_case}): ${_bar}")
    endif()
    continue()
  endif()
  string(JSON _selected GET "${_bar}" element)
  string(JSON _title GET "${_bar}" groups 0 title)
  if(_sides STREQUAL "slice" OR _sides STREQUAL "label")
    set(_ids "")
    string(JSON _groups LENGTH "${_bar}" groups)
    math(EXPR _last_group "${_groups} - 1")
    foreach(_g RANGE ${_last_group})
      string(JSON _title GET "${_bar}" groups ${_g} title)
      string(JSON _n LENGTH "${_bar}" groups ${_g} controls)
      math(EXPR _last "${_n} - 1")
      string(APPEND _ids "${_title}:")
      foreach(_c RANGE ${_last})
        string(JSON _id GET "${_bar}" groups ${_g} controls ${_c} id)
        string(JSON _pressed GET "${_bar}" groups ${_g} controls ${_c} pressed)
        string(APPEND _ids " ${_id}")
        if(_pressed)
          string(APPEND _ids "+")
        endif()
      endforeach()
      string(APPEND _ids ";")
    endforeach()
    if(_sides STREQUAL "slice")
      set(_expected "Fill: fillAndStroke.fillColor;Stroke: fillAndStroke.strokeColor fillAndStroke.resetStroke fillAndStroke.strokeStyle;")
    else()
      set(_expected "Text: text.fontFamily text.fontSize.down text.fontSize.value text.fontSize.up text.fontColor;Display: pieSeriesLabel.showValues pieSeriesLabel.showPercentages pieSeriesLabel.showLabels+;")
    endif()
    if(NOT _level STREQUAL "element" OR NOT _selected STREQUAL _element OR NOT _ids STREQUAL _expected)
      message(FATAL_ERROR "not the ${_sides} toolbar (${_case}): ${_ids}\n${_bar}")
    endif()
    continue()
  endif()
  string(JSON _colour GET "${_bar}" groups 0 controls 0 id)
  string(JSON _width GET "${_bar}" groups 0 controls 1 label)
  string(JSON _n LENGTH "${_bar}" groups 0 controls)
  if(NOT _level STREQUAL "element" OR NOT _selected STREQUAL _element OR NOT _title STREQUAL "Axis Line"
     OR NOT _colour STREQUAL "axisLine.lineColor" OR NOT _width MATCHES "^1 px ")
    message(FATAL_ERROR "not the axis line's toolbar (${_case}): ${_bar}")
  endif()
  if(_sides STREQUAL "-")
    if(NOT _n EQUAL 2)
      message(FATAL_ERROR "an axis that cannot move shows side buttons (${_case}): ${_bar}")
    endif()
    continue()
  endif()
  # The buttons of the two sides, the present side pressed.
  string(REPLACE "," ";" _pair "${_sides}")
  list(GET _pair 0 _first)
  list(GET _pair 1 _second)
  string(JSON _b0 GET "${_bar}" groups 0 controls 2 id)
  string(JSON _b1 GET "${_bar}" groups 0 controls 3 id)
  string(JSON _p0 GET "${_bar}" groups 0 controls 2 pressed)
  string(REPLACE "axisLine-" "" _side "${_element}")
  if(NOT _n EQUAL 4 OR NOT _b0 STREQUAL "axisLine.axisPosition.${_first}" OR NOT _b1 STREQUAL "axisLine.axisPosition.${_second}"
     OR NOT ((_p0 AND _side STREQUAL _first) OR (NOT _p0 AND _side STREQUAL _second)))
    message(FATAL_ERROR "the side buttons are not as built (${_case}): ${_bar}")
  endif()
endforeach()
if(NOT EXISTS element_toolbar.png)
  message(FATAL_ERROR "element_toolbar.png was not written")
endif()
