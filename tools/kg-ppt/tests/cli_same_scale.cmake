# kg-ppt script with two charts selected on one slide: the module toolbar's
# "Same scale" hint follows the selected charts' documents: two column-like
# charts without a shared scale are offered one ("Give the selected charts
# one value axis range", not pressed); once linked they share one (pressed);
# a pie beside a bar chart gives the pie's refusal. Pressed, the button
# links the two charts; beside the pie it is disabled, and the keyboard
# mode's F6 skips it.
expect_run(ARGS new deck.pptx EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 20,50,300,200 EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type line --at 360,50,300,200 EXIT 0)
file(COPY_FILE deck.pptx pie.pptx)
expect_run(ARGS insert pie.pptx --slide 1 --type pie --at 360,280,200,150 EXIT 0)

# The second and third charts get names of their own, so that the script
# can select them.
function(chart_refs deck var)
  deck_charts(_charts ${deck})
  string(JSON _n LENGTH "${_charts}" charts)
  math(EXPR _last "${_n} - 1")
  set(_refs "")
  foreach(_i RANGE ${_last})
    string(JSON _ref GET "${_charts}" charts ${_i} chart_ref)
    string(JSON _id GET "${_charts}" charts ${_i} shape_id)
    list(APPEND _refs "${_ref}" "${_id}")
  endforeach()
  set(${var} "${_refs}" PARENT_SCOPE)
endfunction()
function(rename deck id name)
  expect_run(ARGS call ${deck} RunCommands
             "{\"index\": 1, \"commands\": [{\"command\": \"shape.rename\", \"args\": {\"ids\": [${id}], \"name\": \"${name}\"}}]}"
             --out ${deck} EXIT 0)
endfunction()

file(COPY_FILE deck.pptx linked.pptx)
chart_refs(linked.pptx _refs)
list(GET _refs 0 _bar)
list(GET _refs 2 _line)
expect_run(ARGS link linked.pptx ${_bar} ${_line} EXIT 0)
foreach(_deck deck linked pie)
  chart_refs(${_deck}.pptx _refs)
  list(GET _refs 3 _id)
  rename(${_deck}.pptx ${_id} "Second chart")
endforeach()
chart_refs(pie.pptx _refs)
list(GET _refs 5 _id)
rename(pie.pptx ${_id} "Pie chart")

foreach(_case "deck;Second chart;Give the selected charts one value axis range;OFF"
              "linked;Second chart;These charts share one value axis range;ON"
              "pie;Pie chart;Pie, scatter and Mekko charts have no value axis to share;OFF")
  list(GET _case 0 _deck)
  list(GET _case 1 _other)
  list(GET _case 2 _want)
  list(GET _case 3 _pressed)
  file(WRITE ${_deck}.jsonl "{\"action\": \"slide\", \"index\": 1}
{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\", \"${_other}\"]}
{\"action\": \"wait\", \"ms\": 50, \"state\": true}
{\"action\": \"key\", \"key\": \"F6\"}
{\"action\": \"state\"}
{\"action\": \"key\", \"key\": \"Escape\"}
")
  execute_process(COMMAND ${KG_TOOL} script ${_deck}.pptx ${_deck}.jsonl
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
    message(FATAL_ERROR "${_deck} script failed (${rc}):\n${out}\n${err}")
  endif()
  string(REGEX MATCHALL "[^\n]+" _replies "${out}")
  list(GET _replies 3 _s)
  string(JSON _n LENGTH "${_s}" state overlay other_charts)
  string(JSON _status GET "${_s}" state overlay module_toolbar same_scale_status)
  if(NOT _n EQUAL 2 OR NOT _status STREQUAL _want)
    message(FATAL_ERROR "${_deck}: ${_n} charts, hint \"${_status}\", not \"${_want}\"")
  endif()
  # The button in the toolbar the charts get.
  string(JSON _groups LENGTH "${_s}" state overlay module_toolbar groups)
  set(_found "")
  math(EXPR _lg "${_groups} - 1")
  foreach(_g RANGE ${_lg})
    string(JSON _nc LENGTH "${_s}" state overlay module_toolbar groups ${_g} controls)
    math(EXPR _lc "${_nc} - 1")
    foreach(_c RANGE ${_lc})
      string(JSON _id GET "${_s}" state overlay module_toolbar groups ${_g} controls ${_c} id)
      if(_id STREQUAL "charts.sameScale")
        string(JSON _found GET "${_s}" state overlay module_toolbar groups ${_g} controls ${_c} pressed)
      endif()
    endforeach()
  endforeach()
  if(NOT _found STREQUAL _pressed)
    message(FATAL_ERROR "${_deck}: Same scale pressed is \"${_found}\", not ${_pressed}")
  endif()
  # F6 puts the ring on "Same scale" where it can act; beside the pie it is
  # greyed out, and the keyboard mode finds nothing to focus.
  # The state after F6 (script line 5; the keys inside the mode answer first).
  string(REGEX MATCH "[^\n]*\"line\":5,[^\n]*" _keyed "${out}")
  string(JSON _ring TYPE "${_keyed}" state overlay module_toolbar keyboard_focus)
  set(_want_ring "NULL")
  if(_ring STREQUAL "STRING")
    string(JSON _ring GET "${_keyed}" state overlay module_toolbar keyboard_focus)
  endif()
  if(NOT _deck STREQUAL "pie")
    set(_want_ring "charts.sameScale")
  endif()
  if(NOT _ring STREQUAL _want_ring)
    message(FATAL_ERROR "${_deck}: F6 put the ring on \"${_ring}\", not ${_want_ring}:\n${_keyed}")
  endif()
endforeach()

# One linked chart selected alone carries the "Same scale" mark at its
# value axis' labels, kept 4 px below the frame's top; an unlinked one none.
file(WRITE mark.jsonl [=[
{"action": "select", "shapes": ["Second chart"]}
{"action": "wait", "ms": 50, "state": true}
]=])
foreach(_deck linked deck)
  execute_process(COMMAND ${KG_TOOL} script ${_deck}.pptx mark.jsonl RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
    message(FATAL_ERROR "mark script on ${_deck} failed (${rc}):\n${out}\n${err}")
  endif()
  string(REGEX MATCH "[^\n]*\"state\":[^\n]+" _s "${out}")
  string(JSON _mark TYPE "${_s}" state link_mark)
  if(_deck STREQUAL "deck")
    if(NOT _mark STREQUAL "NULL")
      message(FATAL_ERROR "an unlinked chart shows a Same scale mark: ${_s}")
    endif()
    continue()
  endif()
  string(JSON _text GET "${_s}" state link_mark text)
  string(JSON _link TYPE "${_s}" state link_mark link_id)
  string(JSON _y GET "${_s}" state link_mark y_px)
  string(JSON _top GET "${_s}" state overlay chart_outline_px top)
  string(REGEX REPLACE "\\.0$" "" _top "${_top}")
  string(REGEX REPLACE "\\.0$" "" _y "${_y}")
  math(EXPR _below "${_top} + 4")
  if(NOT _text STREQUAL "Same scale" OR NOT _link STREQUAL "STRING" OR NOT _y EQUAL _below)
    message(FATAL_ERROR "the linked chart's mark: ${_s}")
  endif()
endforeach()

# "Same scale" pressed with two charts selected links them: the saved
# documents share one scale-link id. Beside a pie it is disabled: nothing is
# written and the press records "disabled".
foreach(_case "deck;Second chart;ON" "pie;Pie chart;OFF")
  list(GET _case 0 _deck)
  list(GET _case 1 _other)
  list(GET _case 2 _written)
  file(WRITE press-${_deck}.jsonl "{\"action\": \"slide\", \"index\": 1}
{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\", \"${_other}\"]}
{\"action\": \"wait\", \"ms\": 50}
{\"action\": \"toolbar\", \"control\": \"charts.sameScale\"}
{\"action\": \"wait\", \"ms\": 50, \"state\": true}
{\"action\": \"save\"}
")
  execute_process(COMMAND ${KG_TOOL} script ${_deck}.pptx press-${_deck}.jsonl --out pressed-${_deck}.pptx
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
    message(FATAL_ERROR "${_deck} press script failed (${rc}):\n${out}\n${err}")
  endif()
  string(REGEX MATCHALL "[^\n]+" _replies "${out}")
  list(GET _replies 4 _press)
  string(JSON _got GET "${_press}" written)
  list(GET _replies 5 _s)
  string(JSON _error TYPE "${_s}" state overlay module_toolbar last_press error)
  if(NOT _got STREQUAL "${_written}" OR (_written STREQUAL "ON" AND NOT _error STREQUAL "NULL"))
    message(FATAL_ERROR "${_deck}: Same scale pressed wrote ${_got}: ${_s}")
  endif()
  deck_charts(_charts pressed-${_deck}.pptx)
  string(JSON _a ERROR_VARIABLE _no_a GET "${_charts}" charts 0 document scaleLink id)
  string(JSON _b ERROR_VARIABLE _no_b GET "${_charts}" charts 1 document scaleLink id)
  if(_written STREQUAL "ON" AND (_no_a OR NOT _a STREQUAL _b))
    message(FATAL_ERROR "${_deck}: the pressed charts share no scale link: ${_charts}")
  endif()
  if(_written STREQUAL "OFF")
    string(JSON _refused GET "${_s}" state overlay module_toolbar last_press error)
    if(NOT _refused STREQUAL "disabled" OR NOT _no_a)
      message(FATAL_ERROR "${_deck}: a disabled Same scale wrote or recorded ${_refused}: ${_charts}")
    endif()
  endif()
endforeach()
