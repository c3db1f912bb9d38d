# kg-ppt script: a data label's own text typed into its toolbar's label
# field. On a stacked bar chart whose labels show their values, the label of
# series 1 in the first column (dataLabel-0-1, at slide point 264.5, 238) is
# selected and "Peak" typed: the text is stored in the label's override and
# "text" joins the parts the labels show, so the drawn label reads the text
# above its value.
expect_run(ARGS new deck.pptx --slides 1 EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,600,337.5 EXIT 0)
execute_process(COMMAND ${KG_TOOL} charts deck.pptx OUTPUT_VARIABLE charts)
string(JSON ref GET "${charts}" charts 0 chart_ref)
expect_run(ARGS set deck.pptx ${ref} annotations.dataLabels.visible.0=true annotations.dataLabels.visible.1=true EXIT 0)

file(WRITE label_text.jsonl [=[
{"action": "select", "shapes": ["Korvagraph chart"]}
{"action": "wait", "ms": 50}
{"action": "click", "x": 264.5, "y": 238}
{"action": "wait", "ms": 50}
{"action": "toolbar", "control": "text.labelText", "type": "Peak"}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx label_text.jsonl --out after.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"action\":\"toolbar\",[^\n]*\"written\":true")
  message(FATAL_ERROR "typing the label's text was not written (${rc}):\n${out}\n${err}")
endif()

execute_process(COMMAND ${KG_TOOL} charts after.pptx OUTPUT_VARIABLE charts)
string(JSON text GET "${charts}" charts 0 document bar series 1 overrides 0 dataLabel textLabel)
string(JSON parts GET "${charts}" charts 0 document annotations dataLabels labelParts)
string(REGEX REPLACE "[ \n]" "" parts "${parts}")
if(NOT text STREQUAL "Peak" OR NOT parts STREQUAL [=[["text","absolute"]]=])
  message(FATAL_ERROR "the saved document holds the text \"${text}\" and the label parts ${parts}")
endif()

execute_process(COMMAND ${KG_TOOL} shapes after.pptx 1 OUTPUT_VARIABLE shapes)
string(JSON n LENGTH "${shapes}" 0 items)
math(EXPR last "${n} - 1")
set(drawn "")
foreach(i RANGE ${last})
  string(JSON name GET "${shapes}" 0 items ${i} name)
  if(name STREQUAL "dataLabel-0-1")
    string(JSON drawn GET "${shapes}" 0 items ${i} text runs 0 text)
  endif()
endforeach()
if(NOT drawn STREQUAL "Peak\n15")
  message(FATAL_ERROR "the drawn label reads \"${drawn}\"")
endif()
