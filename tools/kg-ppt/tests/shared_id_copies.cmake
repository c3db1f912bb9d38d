# What the tests of a chart copied with the host's own copy and paste
# share: the script lines that copy the chart on slide 1 of deck.pptx and
# paste it onto slide 2 (the copy keeps the chart's tags, so two groups
# carry one chart id), and the reading of a slide's chart from its tags.

# Ctrl+C of the selected chart; on slide 2 with nothing selected the
# overlay leaves Ctrl+V to the host, which pastes the group with its tags.
set(_copied [=[
{"action": "slide", "index": 1}
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "copy"}
{"action": "slide", "index": 2}
{"action": "select", "shapes": []}
{"action": "paste"}
{"action": "wait", "ms": 50}
]=])

# chart_on(<prefix> <deck> <slide>): the id, chart type, bar padding,
# series data and whole document (JSON texts) of the one chart group on
# that slide, read from its tags.
function(chart_on prefix deck slide)
  run(_shapes shapes ${deck} ${slide})
  string(JSON _n LENGTH "${_shapes}")
  math(EXPR _last "${_n} - 1")
  foreach(_i RANGE ${_last})
    string(JSON _chart_id ERROR_VARIABLE _none GET "${_shapes}" ${_i} tags KGNATIVEID)
    if(_none)
      continue()
    endif()
    string(JSON _doc GET "${_shapes}" ${_i} tags KGNATIVEDOC)
    string(JSON _type GET "${_doc}" chartType)
    string(JSON _padding ERROR_VARIABLE _no_padding GET "${_doc}" bar padding)
    string(JSON _data GET "${_doc}" seriesData)
    string(JSON _doc_id GET "${_doc}" id)
    if(NOT _doc_id STREQUAL _chart_id)
      message(FATAL_ERROR "slide ${slide}: the document's id ${_doc_id} is not the group's ${_chart_id}")
    endif()
    set(${prefix}_id "${_chart_id}" PARENT_SCOPE)
    set(${prefix}_type "${_type}" PARENT_SCOPE)
    set(${prefix}_padding "${_padding}" PARENT_SCOPE)
    set(${prefix}_data "${_data}" PARENT_SCOPE)
    set(${prefix}_doc "${_doc}" PARENT_SCOPE)
    return()
  endforeach()
  message(FATAL_ERROR "no chart on slide ${slide} of ${deck}:\n${_shapes}")
endfunction()
