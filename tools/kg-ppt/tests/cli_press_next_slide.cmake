# kg-ppt script of presses on a chart where the overlay's shown chart is not
# what the tick after the press reads. The charts of the chart deck's slides
# 1 and 2 share one box.
# - A press on slide 2's chart at once after the slide changes from slide
#   1, where that chart was selected: slide 2's chart is selected.
# - A press on the selected chart whose tick cannot read the view (the
#   host refuses the window's ViewType twice): the press names the chart by
#   its reference, which is found and selected again.
# Each script runs to its end and saves.
expect_run(ARGS chart-deck charts.pptx --types barMekko,bubble EXIT 0)
deck_charts(_charts charts.pptx)
string(JSON _first GET "${_charts}" charts 0 chart_ref)
string(JSON _second GET "${_charts}" charts 1 chart_ref)
string(JSON _first_slide GET "${_charts}" charts 0 slide_id)
string(JSON _second_slide GET "${_charts}" charts 1 slide_id)
if(_first_slide EQUAL _second_slide)
  message(FATAL_ERROR "the chart deck's first two charts share a slide")
endif()
file(WRITE next.jsonl [=[
{"action": "slide", "index": 1}
{"action": "click", "x": 480, "y": 270}
{"action": "wait", "ms": 1000}
{"action": "slide", "index": 2}
{"action": "click", "x": 480, "y": 270}
{"action": "wait", "ms": 50, "state": true}
{"action": "save"}
]=])
file(WRITE unread.jsonl [=[
{"action": "slide", "index": 1}
{"action": "click", "x": 480, "y": 270}
{"action": "wait", "ms": 1000}
{"action": "fault", "member": "ViewType", "times": 2}
{"action": "click", "x": 480, "y": 270}
{"action": "wait", "ms": 50, "state": true}
{"action": "save"}
]=])
foreach(_case "next|${_second}" "unread|${_first}")
  string(REPLACE "|" ";" _f "${_case}")
  list(GET _f 0 _name)
  list(GET _f 1 _want)
  execute_process(COMMAND ${KG_TOOL} script charts.pptx ${_name}.jsonl --out ${_name}.pptx
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
    sanitizer_frames_named(err)
    message(FATAL_ERROR "${_name}: the script failed (${rc}):\n${out}\n${err}")
  endif()
  string(REGEX MATCHALL "[^\n]+" _replies "${out}")
  list(GET _replies 6 _after)
  string(JSON _shown GET "${_after}" state overlay shown_chart chart_ref)
  string(JSON _selected GET "${_after}" state overlay shown_chart selected)
  if(NOT _shown STREQUAL _want OR NOT _selected)
    message(FATAL_ERROR "${_name}: after the press the overlay shows ${_shown} (selected ${_selected}), "
                        "not ${_want} selected:\n${_after}")
  endif()
endforeach()
