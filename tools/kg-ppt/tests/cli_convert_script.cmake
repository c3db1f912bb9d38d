# kg-ppt script converting a think-cell chart as a user does: with a label
# of the pie fixture deck selected, the ribbon's Convert button is enabled
# and the overlay offers the Convert suggestion around the whole chart's
# frame; the button converts it, the watch after the conversion runs its
# three looks, and the saved deck holds one native pie chart in place of the
# think-cell chart's shapes (only think-cell's own data object is left).
set(_data "${CMAKE_CURRENT_LIST_DIR}/../../../src-pptx-com-addin/tc/tests/data")
file(REMOVE converted.pptx)
file(WRITE convert.jsonl [=[
{"action": "select", "shapes": ["tc_pie_label_north"]}
{"action": "wait", "ms": 50}
{"action": "ask", "control": "kgConvertTc", "get": "getEnabled"}
{"action": "state"}
{"action": "press", "control": "kgConvertTc"}
{"action": "wait", "ms": 3100}
{"action": "state"}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script ${_data}/tc_pie.pptx convert.jsonl --out converted.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "convert script failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
list(GET _replies 3 _ask)
list(GET _replies 4 _before)
list(GET _replies 5 _press)
list(GET _replies 7 _after)
string(JSON _enabled GET "${_ask}" value)
string(JSON _action GET "${_before}" state convert_suggestion actions 0)
string(JSON _left GET "${_before}" state convert_suggestion frame left)
string(JSON _width GET "${_before}" state convert_suggestion frame width)
string(JSON _gone TYPE "${_after}" state convert_suggestion)
if(NOT _enabled OR NOT _action STREQUAL "Convert to Korvagraph chart" OR NOT _left EQUAL 200 OR NOT _width EQUAL 360
   OR NOT _gone STREQUAL "NULL")
  message(FATAL_ERROR "before the conversion: enabled ${_enabled}, suggestion ${_action} at ${_left} wide ${_width}; "
                      "after: ${_gone}\n${out}")
endif()
if(NOT _press MATCHES "converted a chart from another add-in: CPieChartSE \\(version 5\\) to pie pptcom:[^:]+: 4 shapes replaced"
   OR out MATCHES "conversion was undone")
  message(FATAL_ERROR "the conversion's log:\n${out}")
endif()

execute_process(COMMAND ${KG_TOOL} charts converted.pptx OUTPUT_VARIABLE charts RESULT_VARIABLE rc)
string(JSON _n LENGTH "${charts}" charts)
string(JSON _type GET "${charts}" charts 0 document chartType)
if(NOT rc EQUAL 0 OR NOT _n EQUAL 1 OR NOT _type STREQUAL "pie")
  message(FATAL_ERROR "the saved deck: ${_n} charts of type ${_type} (exit ${rc})\n${charts}")
endif()
execute_process(COMMAND ${KG_TOOL} dump converted.pptx OUTPUT_VARIABLE dump)
string(REGEX MATCHALL "THINKCELLSHAPEDONOTDELETE\": \"[^\"]*\"" _tags "${dump}")
if(NOT _tags STREQUAL "THINKCELLSHAPEDONOTDELETE\": \"thinkcellActiveDocDoNotDelete\"" OR dump MATCHES "tc_pie_")
  message(FATAL_ERROR "think-cell shapes left on the slide: ${_tags}")
endif()
