# kg-ppt script: the host's Undo and Redo while a pop-up of the module
# toolbar is open on the default stacked bar chart (the chart deck's, alone on
# its slide). The pop-up holds the keys, yet Ctrl+Z and Ctrl+Y are the host's:
# the pop-up closes and the chart's last change is undone (or the undone
# change made again), as the Undo button of the host's Quick Access Toolbar
# does (its press closes the pop-up, its release undoes). The line's reply
# says the command ran, though it ran only after the pop-up's loop ended.
# The "Manage Series" panel's click hides the first series' legend entry;
# the colour picker is opened again after a pick.
expect_run(ARGS chart-deck charts.pptx --types stackedBar EXIT 0)
set(_start "{\"action\": \"slide\", \"index\": 1}\n"
           "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}\n"
           "{\"action\": \"wait\", \"ms\": 50}\n")
# The first series' legend box of the panel lies at 335, 103 in the panel
# window's pixels; the bar of series 0 in column 0 at 348, 382 slide points.
set(_panel_again "{\"action\": \"toolbar\", \"control\": \"generalChart.seriesVisibility\"}\n")
set(_panel ${_panel_again}
           "{\"action\": \"window_click\", \"window\": \"KorvagraphKitPanel\", \"x\": 335, \"y\": 103}\n")
set(_picker_again "{\"action\": \"toolbar\", \"control\": \"fillAndStroke.fillColor\"}\n"
                  "{\"action\": \"wait\", \"ms\": 50, \"state\": true}\n")
set(_picker "{\"action\": \"click\", \"x\": 348, \"y\": 382}\n"
            "{\"action\": \"wait\", \"ms\": 50}\n"
            "{\"action\": \"toolbar\", \"control\": \"fillAndStroke.fillColor\", \"choose\": \"#6D6D6D\"}\n"
            "{\"action\": \"wait\", \"ms\": 50}\n"
            ${_picker_again})
set(_key "{\"action\": \"undo\"}\n")
set(_button "{\"action\": \"quick_access\", \"button\": \"undo\"}\n")
# pop-up; the Undo; the state member of the open pop-up; "redo": Ctrl+Y
# after the Undo, over the pop-up opened again (the deck is read at the end:
# the Undo's reply and the pop-up opened again tell of the Undo before it).
foreach(_case "panel;key;panel;-" "panel;button;panel;-" "panel;key;panel;redo" "picker;key;picking;redo")
  list(GET _case 0 _popup)
  list(GET _case 1 _way)
  list(GET _case 2 _member)
  list(GET _case 3 _redo)
  set(_then "")
  if(_redo STREQUAL "redo")
    set(_then "{\"action\": \"wait\", \"ms\": 50}\n" ${_${_popup}_again} "{\"action\": \"redo\"}\n")
  endif()
  file(WRITE popup_undo.jsonl ${_start} ${_${_popup}} ${_${_way}} ${_then}
       "{\"action\": \"wait\", \"ms\": 50, \"state\": true}\n"
       "{\"action\": \"save\"}\n")
  execute_process(COMMAND ${KG_TOOL} script charts.pptx popup_undo.jsonl --out popup_undo.pptx
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
    message(FATAL_ERROR "the ${_way} Undo over the open ${_popup} failed (${rc}):\n${out}\n${err}")
  endif()
  first_line_holding(_undo_reply "${out}" "\"action\":\"undo\"" "\"action\":\"quick_access\"")
  string(JSON _undone ERROR_VARIABLE _no GET "${_undo_reply}" undone)
  set(_redone ON)
  if(_redo STREQUAL "redo")
    first_line_holding(_redo_reply "${out}" "\"action\":\"redo\"")
    string(JSON _redone ERROR_VARIABLE _no GET "${_redo_reply}" redone)
  endif()
  if(NOT _undone OR NOT _redone)
    message(FATAL_ERROR "the ${_way} Undo over the open ${_popup} ran, yet its reply says undone ${_undone}, "
                        "redone ${_redone}:\n${out}")
  endif()
  string(REGEX MATCHALL "[^\n]*\"state\":[^\n]+" _states "${out}")
  if(_popup STREQUAL "picker")
    # The picker was open before the Undo (and the Redo).
    foreach(_at 0 -2)
      list(GET _states ${_at} _before)
      string(JSON _open TYPE "${_before}" state overlay module_toolbar picking)
      if(NOT _open STREQUAL "OBJECT")
        message(FATAL_ERROR "the colour picker did not open again:\n${_before}")
      endif()
    endforeach()
  endif()
  list(GET _states -1 _after)
  string(JSON _left TYPE "${_after}" state overlay module_toolbar ${_member})
  execute_process(COMMAND ${KG_TOOL} charts popup_undo.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
  string(JSON _legend ERROR_VARIABLE _no GET "${_charts}" charts 0 document legend itemVisibility 0)
  string(JSON _fill ERROR_VARIABLE _no GET "${_charts}" charts 0 document bar series 0 overrides 0 color)
  # The pop-up's change: gone after the Undo, back after the Redo.
  set(_changed OFF)
  if((_popup STREQUAL "panel" AND _legend STREQUAL "OFF") OR (_popup STREQUAL "picker" AND _fill STREQUAL "#6D6D6D"))
    set(_changed ON)
  endif()
  set(_want OFF)
  if(_redo STREQUAL "redo")
    set(_want ON)
  endif()
  if(NOT _left STREQUAL "NULL" OR NOT _changed STREQUAL _want)
    message(FATAL_ERROR "the ${_way} Undo over the open ${_popup} (then ${_redo}): pop-up left ${_left}, "
                        "legend entry ${_legend}, fill ${_fill}:\n${out}")
  endif()
endforeach()
