# kg-ppt script in which an outside caller goes to the charts of two Excel
# link ids (ShowLinkedChart) while the overlay sleeps (400 ms after the last
# input; an automation call is none). The user has clicked chart A; B, on
# A's slide, is linked to "L-1" and C, on slide 2, to "L-2". Each call makes
# the chart found the one the overlay follows and wakes it: a short wait
# later it shows B although A was selected on that slide (it kept A
# otherwise), then C on the slide the call went to.
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
execute_process(COMMAND ${KG_ENGINE} default clusteredBar OUTPUT_VARIABLE plain RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kg-engine default failed")
endif()
# A chart document linked to a range of a workbook under a link id.
function(linked_doc id file)
  set(connection "{\"version\": 1, \"linkId\": \"${id}\", \"workbookId\": \"\", \"path\": \"book.xlsx\", \
\"definedName\": \"_kgLink_${id}\", \"sheet\": \"Data\", \"a1\": \"A1:D4\", \"orientation\": \"rows\"}")
  string(JSON doc SET "${plain}" origin "{\"type\": \"excel\", \"connection\": ${connection}}")
  file(WRITE ${file} "${doc}")
endfunction()
linked_doc(L-1 one.json)
linked_doc(L-2 two.json)

expect_run(ARGS new deck.pptx --slides 2 EXIT 0)
# Inserts a chart and sets var to its chart_ref.
function(insert_chart var)
  execute_process(COMMAND ${KG_TOOL} insert deck.pptx ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE inserted)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "insert ${ARGN} failed: exit ${rc}")
  endif()
  string(JSON ref GET "${inserted}" chart_ref)
  set(${var} "${ref}" PARENT_SCOPE)
endfunction()
insert_chart(ref_a --slide 1 --type stackedBar --at 40,50,400,300)
insert_chart(ref_b --slide 1 --type clusteredBar --doc one.json --at 500,100,400,300)
insert_chart(ref_c --slide 2 --type clusteredBar --doc two.json --at 200,100,400,300)

file(WRITE shown.jsonl [=[
{"action": "click", "x": 240, "y": 200}
{"action": "wait", "ms": 1000}
{"action": "state"}
{"action": "call", "method": "ShowLinkedChart", "request": {"link_id": "L-1"}}
{"action": "wait", "ms": 50}
{"action": "state"}
{"action": "wait", "ms": 1000}
{"action": "call", "method": "ShowLinkedChart", "request": {"link_id": "L-2"}}
{"action": "wait", "ms": 50}
{"action": "state"}
]=])
execute_process(COMMAND ${KG_TOOL} script deck.pptx shown.jsonl --out shown.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script failed (${rc}):\n${out}\n${err}")
endif()
# The chart the overlay shows after line n, with its slide.
function(expect_shown n ref slide_id)
  output_reply(${n} reply)
  string(JSON shown ERROR_VARIABLE none GET "${reply}" state chart chart_ref)
  string(JSON on ERROR_VARIABLE none GET "${reply}" state chart slide_id)
  if(NOT shown STREQUAL "${ref}" OR NOT on EQUAL ${slide_id})
    message(FATAL_ERROR "after line ${n} the overlay shows ${shown} on slide ${on}, not ${ref} on ${slide_id}:\n${reply}")
  endif()
endfunction()
expect_shown(3 "${ref_a}" 256)
output_reply(4 first)
string(JSON found ERROR_VARIABLE none GET "${first}" reply chart_ref)
if(NOT found STREQUAL "${ref_b}")
  message(FATAL_ERROR "ShowLinkedChart L-1 did not find chart B:\n${first}")
endif()
expect_shown(6 "${ref_b}" 256)
expect_shown(10 "${ref_c}" 257)
if(NOT out MATCHES "\"com_objects_left\":0")
  message(FATAL_ERROR "COM objects left:\n${out}")
endif()
