# kg-ppt script: the host's Undo while a pop-up of the module toolbar is
# open on the default stacked bar chart (the chart deck's, alone on its slide). The
# pop-up holds the keys, yet Ctrl+Z is the host's: the pop-up closes and
# the chart's last change is undone, as the Undo button of the host's
# Quick Access Toolbar does (its press closes the pop-up, its release
# undoes). The "Manage Series" panel's click hides the first series'
# legend entry; the colour picker is opened again after a pick.
expect_run(ARGS chart-deck charts.pptx --types stackedBar EXIT 0)
set(_start "{\"action\": \"slide\", \"index\": 1}\n"
           "{\"action\": \"select\", \"shapes\": [\"Korvagraph chart\"]}\n"
           "{\"action\": \"wait\", \"ms\": 50}\n")
# The first series' legend box of the panel lies at 335, 103 in the panel
# window's pixels; the bar of series 0 in column 0 at 348, 382 slide points.
set(_panel "{\"action\": \"toolbar\", \"control\": \"generalChart.seriesVisibility\"}\n"
           "{\"action\": \"window_click\", \"window\": \"KorvagraphKitPanel\", \"x\": 335, \"y\": 103}\n")
set(_picker "{\"action\": \"click\", \"x\": 348, \"y\": 382}\n"
            "{\"action\": \"wait\", \"ms\": 50}\n"
            "{\"action\": \"toolbar\", \"control\": \"fillAndStroke.fillColor\", \"choose\": \"#6D6D6D\"}\n"
            "{\"action\": \"wait\", \"ms\": 50}\n"
            "{\"action\": \"toolbar\", \"control\": \"fillAndStroke.fillColor\"}\n"
            "{\"action\": \"wait\", \"ms\": 50, \"state\": true}\n")
set(_key "{\"action\": \"undo\"}\n")
set(_button "{\"action\": \"quick_access\", \"button\": \"undo\"}\n")
# pop-up; the Undo; the state member of the open pop-up.
foreach(_case "panel;key;panel" "panel;button;panel" "picker;key;picking")
  list(GET _case 0 _popup)
  list(GET _case 1 _way)
  list(GET _case 2 _member)
  file(WRITE popup_undo.jsonl ${_start} ${_${_popup}} ${_${_way}}
       "{\"action\": \"wait\", \"ms\": 50, \"state\": true}\n"
       "{\"action\": \"save\"}\n")
  execute_process(COMMAND ${KG_TOOL} script charts.pptx popup_undo.jsonl --out popup_undo.pptx
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
    message(FATAL_ERROR "the ${_way} Undo over the open ${_popup} failed (${rc}):\n${out}\n${err}")
  endif()
  string(REGEX MATCHALL "[^\n]*\"state\":[^\n]+" _states "${out}")
  if(_popup STREQUAL "picker")
    # The picker was open before the Undo.
    list(GET _states 0 _before)
    string(JSON _open TYPE "${_before}" state overlay module_toolbar picking)
    if(NOT _open STREQUAL "OBJECT")
      message(FATAL_ERROR "the colour picker did not open again:\n${_before}")
    endif()
  endif()
  list(GET _states -1 _after)
  string(JSON _left TYPE "${_after}" state overlay module_toolbar ${_member})
  execute_process(COMMAND ${KG_TOOL} charts popup_undo.pptx OUTPUT_VARIABLE _charts RESULT_VARIABLE rc)
  string(JSON _legend ERROR_VARIABLE _no GET "${_charts}" charts 0 document legend itemVisibility 0)
  string(JSON _fill ERROR_VARIABLE _no GET "${_charts}" charts 0 document bar series 0 overrides 0 color)
  if(NOT _left STREQUAL "NULL" OR _legend STREQUAL "OFF" OR _fill STREQUAL "#6D6D6D")
    message(FATAL_ERROR "the ${_way} Undo over the open ${_popup}: pop-up left ${_left}, "
                        "legend entry ${_legend}, fill ${_fill}:\n${out}")
  endif()
endforeach()
