# A kg-ppt script of the Settings window, as a user meets it: with a label
# of the think-cell pie selected, a click on the Convert suggestion's dismiss
# badge turns the suggestion off; Settings on the ribbon opens the window,
# a click on the General tab and one on its "Convert charts from other
# add-ins" row turn it on again. The setting is saved as true, and the
# suggestion is back on the next selection.
#
# The view is zoomed to 75 % so that one slide point is one pixel; the
# window stands at 96 dpi, so its pixels are its DIPs. The runs share a home
# folder of the test's own (the setting is written there).
set(_data "${CMAKE_CURRENT_LIST_DIR}/../../../src-pptx-com-addin/tc/tests/data")
set(_home "${CMAKE_CURRENT_BINARY_DIR}/settings_home")
file(REMOVE_RECURSE "${_home}")
file(MAKE_DIRECTORY "${_home}")

function(run_settings_script name out_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env KORVAGRAPH_EVAL=1 KORVAGRAPH_HOME=${_home} ${KG_TOOL} script ${_data}/tc_pie.pptx ${name}
                          --out settings_window.pptx
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
    message(FATAL_ERROR "${name} failed (${rc}):\n${out}\n${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# Where the dismiss badge is painted, in slide points.
file(WRITE settings_look.jsonl [=[
{"action": "zoom", "percent": 75}
{"action": "select", "shapes": ["tc_pie_label_north"]}
{"action": "wait", "ms": 50}
{"action": "state"}
]=])
run_settings_script(settings_look.jsonl out)
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
list(GET _replies 4 _look)
string(JSON _bx GET "${_look}" state overlay tc_button badge cx)
string(JSON _by GET "${_look}" state overlay tc_button badge cy)
string(JSON _ox GET "${_look}" state slide points_to_pixels origin_x)
string(JSON _oy GET "${_look}" state slide points_to_pixels origin_y)
foreach(_v _ox _oy)
  string(REGEX REPLACE "\\.0$" "" ${_v} "${${_v}}")
endforeach()
math(EXPR _bx_pt "${_bx} - ${_ox}")
math(EXPR _by_pt "${_by} - ${_oy}")

# Dismissed, then on again from the General tab: the tab at (8, 128)–(160, 160),
# the switch row from (188, 84).
file(WRITE settings_window.jsonl "{\"action\": \"zoom\", \"percent\": 75}
{\"action\": \"select\", \"shapes\": [\"tc_pie_label_north\"]}
{\"action\": \"wait\", \"ms\": 50}
{\"action\": \"click\", \"x\": ${_bx_pt}, \"y\": ${_by_pt}}
{\"action\": \"wait\", \"ms\": 50}
{\"action\": \"state\"}
{\"action\": \"press\", \"control\": \"kgSettings\"}
{\"action\": \"window_click\", \"window\": \"KorvagraphSettings\", \"x\": 80, \"y\": 144}
{\"action\": \"window_click\", \"window\": \"KorvagraphSettings\", \"x\": 400, \"y\": 100}
{\"action\": \"key\", \"key\": \"Escape\"}
{\"action\": \"select\", \"shapes\": [\"tc_pie_label_north\"]}
{\"action\": \"wait\", \"ms\": 50}
{\"action\": \"state\"}
")
run_settings_script(settings_window.jsonl out)
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
list(GET _replies 6 _dismissed)
list(GET _replies 7 _press)
list(GET _replies 8 _tab)
list(GET _replies 9 _row)
list(GET _replies 13 _after)
if(NOT out MATCHES "convert suggestion: turned off")
  message(FATAL_ERROR "the dismiss badge did not turn the suggestion off:\n${out}")
endif()
string(JSON _badge_dismissed TYPE "${_dismissed}" state overlay tc_button)
string(JSON _callback GET "${_press}" callback)
string(JSON _tab_window GET "${_tab}" window)
string(JSON _row_window GET "${_row}" window)
string(JSON _shown GET "${_after}" state overlay tc_button shown)
if(NOT _badge_dismissed STREQUAL "NULL" OR NOT _callback STREQUAL "OnSettings" OR NOT _tab_window STREQUAL "KorvagraphSettings"
   OR NOT _row_window STREQUAL "KorvagraphSettings" OR NOT _shown)
  message(FATAL_ERROR "badge after the dismiss ${_badge_dismissed}, press ${_callback}, clicks on ${_tab_window} and "
                      "${_row_window}, badge shown again ${_shown}\n${out}")
endif()
file(READ "${_home}/pptx-com-addin.json" _settings)
string(JSON _suggest GET "${_settings}" suggest_tc_convert)
if(NOT _suggest)
  message(FATAL_ERROR "the setting after the Settings window: ${_settings}")
endif()
