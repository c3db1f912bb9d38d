# kg-ppt scripts of the Convert suggestion on screen, as a user meets it:
# with a label of the think-cell pie selected, the overlay paints the blue
# Convert circle beside the chart (right of its frame) with the dismiss badge
# on its rim. A click on the circle converts the chart (one native pie in the
# saved deck, the think-cell shapes gone); in a second session a click on the
# dismiss badge turns the suggestion off: the badge goes, the setting is
# saved as false, and the ribbon's Convert button still follows the
# selection. The pointer over the circle shows its tooltip below the badge.
#
# The view is zoomed to 75 % so that one slide point is one pixel and the
# badge's pixel centres turn into slide points with whole numbers. The runs
# share a home folder of the test's own (the setting is written there).
set(_data "${CMAKE_CURRENT_LIST_DIR}/../../../src-pptx-com-addin/tc/tests/data")
set(_home "${CMAKE_CURRENT_BINARY_DIR}/home")
file(REMOVE_RECURSE "${_home}")
file(MAKE_DIRECTORY "${_home}")
file(REMOVE badge_look.pptx badge_converted.pptx badge_dismissed.pptx)

# Each run saves its deck here (a script saves where --out says, else over the fixture).
function(run_badge_script name saved out_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env KORVAGRAPH_EVAL=1 KORVAGRAPH_HOME=${_home} ${KG_TOOL} script ${_data}/tc_pie.pptx ${name}
                          --out ${saved}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
    message(FATAL_ERROR "${name} failed (${rc}):\n${out}\n${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# 1. Where the badge is painted.
file(WRITE look.jsonl [=[
{"action": "zoom", "percent": 75}
{"action": "select", "shapes": ["tc_pie_label_north"]}
{"action": "wait", "ms": 50}
{"action": "state"}
]=])
run_badge_script(look.jsonl badge_look.pptx out)
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
list(GET _replies 4 _look)
string(JSON _side GET "${_look}" state overlay tc_button side)
string(JSON _shown GET "${_look}" state overlay tc_button shown)
string(JSON _cx GET "${_look}" state overlay tc_button circle cx)
string(JSON _cy GET "${_look}" state overlay tc_button circle cy)
string(JSON _bx GET "${_look}" state overlay tc_button badge cx)
string(JSON _by GET "${_look}" state overlay tc_button badge cy)
string(JSON _ox GET "${_look}" state slide points_to_pixels origin_x)
string(JSON _oy GET "${_look}" state slide points_to_pixels origin_y)
string(JSON _sx GET "${_look}" state slide points_to_pixels scale_x)
string(JSON _visible GET "${_look}" state overlay visible)
foreach(_v _ox _oy _sx)
  string(REGEX REPLACE "\\.0$" "" ${_v} "${${_v}}")
endforeach()
if(NOT _side STREQUAL "right" OR NOT _shown OR NOT _visible OR NOT _sx EQUAL 1)
  message(FATAL_ERROR "the badge: side ${_side}, shown ${_shown}, overlay visible ${_visible}, scale ${_sx}\n${_look}")
endif()
# Right of the frame (200 + 360 pt) by 8 pt, its 48 pt square's centre.
math(EXPR _cx_pt "${_cx} - ${_ox}")
math(EXPR _cy_pt "${_cy} - ${_oy}")
math(EXPR _bx_pt "${_bx} - ${_ox}")
math(EXPR _by_pt "${_by} - ${_oy}")
if(NOT _cx_pt EQUAL 592)
  message(FATAL_ERROR "the Convert circle's centre at ${_cx_pt} pt, not 592 pt\n${_look}")
endif()

# 2. A click on the circle converts the chart.
file(WRITE convert.jsonl "{\"action\": \"zoom\", \"percent\": 75}
{\"action\": \"select\", \"shapes\": [\"tc_pie_label_north\"]}
{\"action\": \"wait\", \"ms\": 50}
{\"action\": \"pointer\", \"x\": ${_cx_pt}, \"y\": ${_cy_pt}}
{\"action\": \"state\"}
{\"action\": \"click\", \"x\": ${_cx_pt}, \"y\": ${_cy_pt}}
{\"action\": \"wait\", \"ms\": 3100}
{\"action\": \"state\"}
{\"action\": \"save\"}
")
run_badge_script(convert.jsonl badge_converted.pptx out)
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
list(GET _replies 5 _hover)
list(GET _replies 6 _click)
list(GET _replies 8 _after)
string(JSON _hovered GET "${_hover}" state overlay tc_button hover)
string(JSON _window GET "${_click}" window)
string(JSON _badge_after TYPE "${_after}" state overlay tc_button)
if(NOT _hovered STREQUAL "convert" OR NOT _window STREQUAL "KorvagraphOverlay" OR NOT _badge_after STREQUAL "NULL")
  message(FATAL_ERROR "hover ${_hovered}, click on ${_window}, badge after ${_badge_after}\n${out}")
endif()
# The hovered circle's tooltip, just below the badge's 48 px square.
string(JSON _tip_text GET "${_hover}" state overlay tc_button tooltip text)
string(JSON _tip_y GET "${_hover}" state overlay tc_button tooltip y)
math(EXPR _tip_y_want "${_cy} + 26")
if(NOT _tip_text STREQUAL "Convert to Korvagraph chart" OR NOT _tip_y EQUAL _tip_y_want)
  message(FATAL_ERROR "the tooltip over the circle: \"${_tip_text}\" at y ${_tip_y}, not ${_tip_y_want}\n${_hover}")
endif()
if(NOT out MATCHES "converted a chart from another add-in: CPieChartSE \\(version 5\\) to pie pptcom:[^:]+: 4 shapes replaced")
  message(FATAL_ERROR "the conversion's log:\n${out}")
endif()
execute_process(COMMAND ${KG_TOOL} charts badge_converted.pptx OUTPUT_VARIABLE charts RESULT_VARIABLE rc)
string(JSON _n LENGTH "${charts}" charts)
execute_process(COMMAND ${KG_TOOL} dump badge_converted.pptx OUTPUT_VARIABLE dump)
if(NOT rc EQUAL 0 OR NOT _n EQUAL 1 OR dump MATCHES "tc_pie_")
  message(FATAL_ERROR "the saved deck: ${_n} charts (exit ${rc}); think-cell shapes left: ${dump}")
endif()

# 3. Another session: a click on the dismiss badge turns the suggestion off.
file(WRITE dismiss.jsonl "{\"action\": \"zoom\", \"percent\": 75}
{\"action\": \"select\", \"shapes\": [\"tc_pie_label_north\"]}
{\"action\": \"wait\", \"ms\": 50}
{\"action\": \"click\", \"x\": ${_bx_pt}, \"y\": ${_by_pt}}
{\"action\": \"wait\", \"ms\": 50}
{\"action\": \"state\"}
{\"action\": \"ask\", \"control\": \"kgConvertTc\", \"get\": \"getEnabled\"}
")
run_badge_script(dismiss.jsonl badge_dismissed.pptx out)
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
list(GET _replies 6 _after)
list(GET _replies 7 _ask)
string(JSON _badge_after TYPE "${_after}" state overlay tc_button)
string(JSON _suggestion TYPE "${_after}" state convert_suggestion)
string(JSON _enabled GET "${_ask}" value)
if(NOT _badge_after STREQUAL "NULL" OR NOT _suggestion STREQUAL "NULL" OR NOT _enabled)
  message(FATAL_ERROR "after the dismiss: badge ${_badge_after}, suggestion ${_suggestion}, button enabled ${_enabled}\n${out}")
endif()
file(READ "${_home}/pptx-com-addin.json" _settings)
string(JSON _suggest GET "${_settings}" suggest_tc_convert)
if(_suggest)
  message(FATAL_ERROR "the setting after the dismiss: ${_settings}")
endif()
