# The deck of the scripts that edit a chart's title in place (included by
# them; not a test of its own): charts.pptx is the chart deck's first slide
# (its caption and its bar Mekko chart) with the chart's title made visible,
# `_ref` that chart's reference (and `_charts` the charts of the deck before
# the title was shown). The title lies at 183, 100.5 pt (124.7 x 21 pt).
# With ALL_TYPES the deck holds the whole chart deck, a chart of each
# default type a slide, the titled one first. (A script run opens and
# saves the whole deck: one slide keeps each run short.)
macro(write_titled_chart_deck)
  if("${ARGV0}" STREQUAL "ALL_TYPES")
    expect_run(ARGS chart-deck charts.pptx EXIT 0)
  else()
    expect_run(ARGS chart-deck charts.pptx --types barMekko EXIT 0)
  endif()
  execute_process(COMMAND ${KG_TOOL} charts charts.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
  string(JSON _ref GET "${_charts}" charts 0 chart_ref)
  expect_run(ARGS set charts.pptx ${_ref} title.visible=true EXIT 0)
endmacro()

# The first six lines of a script that edits the title, into `var`: the
# first slide, the chart selected, a press and a double-click on the title,
# and the wait for its edit to begin. Those of `click`, `double_click` and
# `wait` (the wait for the edit) named after `var` answer with the overlay's
# state too.
function(title_edit_opening var)
  foreach(_action click double_click wait)
    set(_state_${_action} "")
  endforeach()
  foreach(_action IN LISTS ARGN)
    set(_state_${_action} ", \"state\": true")
  endforeach()
  set(${var} "{\"action\": \"slide\", \"index\": 1}
{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}
{\"action\": \"wait\", \"ms\": 50}
{\"action\": \"click\", \"x\": 220, \"y\": 111${_state_click}}
{\"action\": \"double_click\", \"x\": 220, \"y\": 111${_state_double_click}}
{\"action\": \"wait\", \"ms\": 400${_state_wait}}
" PARENT_SCOPE)
endfunction()
