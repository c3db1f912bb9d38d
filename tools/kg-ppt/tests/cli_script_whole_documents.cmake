# A kg-ppt script line carries a whole chart document: the default
# documents of a few chart types, each written over one chart with
# SetChartDocument on one line (over 10 KB each), read back the same
# (GetChartDocument; the chart's id added), and one holding a list nested
# 62 deep, as deep as a document in a request the add-in takes. A line
# longer than the largest chart document text the add-in reads fails the
# script, naming the line, before anything runs.
include(${CMAKE_CURRENT_LIST_DIR}/script_replies.cmake)
expect_run(ARGS new deck.pptx EXIT 0)
execute_process(COMMAND ${KG_TOOL} insert deck.pptx --slide 1 --type stackedBar
                RESULT_VARIABLE rc OUTPUT_VARIABLE inserted)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "insert failed: exit ${rc}")
endif()
string(JSON ref GET "${inserted}" chart_ref)

# The default document of a type on one line (the indentation goes).
function(default_line type var)
  execute_process(COMMAND ${KG_ENGINE} default ${type} OUTPUT_VARIABLE doc RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "kg-engine default ${type} failed")
  endif()
  string(REGEX REPLACE "\n *" "" doc "${doc}")
  set(${var} "${doc}" PARENT_SCOPE)
endfunction()
# The documents as doc_0 to doc_3 (a text may hold semicolons: no list).
set(i 0)
foreach(type pie waterfall scatter)
  default_line(${type} doc_${i})
  math(EXPR i "${i} + 1")
endforeach()
default_line(line deep)
string(REPEAT "[" 62 open)
string(REPEAT "]" 62 close)
string(JSON deep SET "${deep}" notes "${open}${close}")
string(REGEX REPLACE "\n *" "" doc_3 "${deep}")

set(script "")
foreach(i RANGE 3)
  string(APPEND script "{\"action\": \"call\", \"method\": \"SetChartDocument\", \"request\": {\"chart_ref\": \"${ref}\", \"document\": ${doc_${i}}}}\n")
  string(APPEND script "{\"action\": \"call\", \"method\": \"GetChartDocument\", \"request\": {\"chart_ref\": \"${ref}\"}}\n")
endforeach()
file(WRITE whole.jsonl "${script}")
execute_process(COMMAND ${KG_TOOL} script deck.pptx whole.jsonl --out whole.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script failed (${rc}):\n${err}")
endif()
foreach(i RANGE 3)
  math(EXPR n "2 * ${i} + 2")
  output_reply(${n} read)
  string(JSON stored ERROR_VARIABLE none GET "${read}" reply document)
  string(JSON stored ERROR_VARIABLE none REMOVE "${stored}" id)
  string(JSON same ERROR_VARIABLE none EQUAL "${stored}" "${doc_${i}}")
  if(NOT same)
    string(SUBSTRING "${doc_${i}}" 0 200 head)
    message(FATAL_ERROR "line ${n} does not read back the document written (${head}...):\n${read}")
  endif()
endforeach()

# One byte over the bound on line 2.
set(head "{\"action\": \"call\", \"method\": \"ListCharts\", \"request\": {\"pad\": \"")
set(tail "\"}}")
string(LENGTH "${head}${tail}" frame)
math(EXPR pad "4194304 + 1 - ${frame}")
string(REPEAT "x" ${pad} padding)
file(WRITE long.jsonl "{\"action\": \"wait\", \"ms\": 10}\n${head}${padding}${tail}\n")
expect_run(ARGS script deck.pptx long.jsonl --out long.pptx EXIT 1
           STDERR "line_too_long: line 2: 4194305 bytes, longer than the 4194304 a line may hold")
if(EXISTS long.pptx)
  message(FATAL_ERROR "a script refused before it ran saved a deck")
endif()
