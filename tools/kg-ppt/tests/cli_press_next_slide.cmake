# kg-ppt script of a press on the next slide's chart at once after the slide
# changes: the charts of the chart deck's slides 1 and 2 share one box, so
# the press lands where the overlay still shows slide 1's chart, whose tick
# then finds it gone from the view. The press is handled to its end (the
# script goes on and saves), and the overlay then shows slide 2's chart.
expect_run(ARGS chart-deck charts.pptx EXIT 0)
deck_charts(_charts charts.pptx)
string(JSON _second GET "${_charts}" charts 1 chart_ref)
string(JSON _first_slide GET "${_charts}" charts 0 slide_id)
string(JSON _second_slide GET "${_charts}" charts 1 slide_id)
if(_first_slide EQUAL _second_slide)
  message(FATAL_ERROR "the chart deck's first two charts share a slide")
endif()
file(WRITE next.jsonl [=[
{"action": "slide", "index": 1}
{"action": "click", "x": 480, "y": 270}
{"action": "wait", "ms": 50}
{"action": "slide", "index": 2}
{"action": "click", "x": 480, "y": 270}
{"action": "wait", "ms": 50, "state": true}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script charts.pptx next.jsonl --out next.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  sanitizer_frames_named(err)
  message(FATAL_ERROR "the press after the slide change failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
list(GET _replies 6 _after)
string(JSON _shown GET "${_after}" state overlay shown_chart chart_ref)
if(NOT _shown STREQUAL _second)
  message(FATAL_ERROR "after the press the overlay shows ${_shown}, not slide 2's ${_second}:\n${_after}")
endif()
