# kg-ppt script: PowerPoint with the add-in loaded as it loads it. A user
# shows each of fourteen slides in turn and picks a chart type from the
# ribbon's Insert chart menu, then saves; every reply answers, the deck
# holds fourteen charts, and LibreOffice Impress opens it with a chart on
# every page.
include(${CMAKE_CURRENT_LIST_DIR}/impress_pdf.cmake)

set(_types stackedBar stackedBar100 clusteredBar combo waterfall barMekko mekko
           line stackedArea stackedArea100 pie donut scatter bubble)
file(REMOVE script.pptx script.pdf)
file(GLOB _old page-*.pgm)
if(_old)
  file(REMOVE ${_old})
endif()
set(_script "")
set(_n 0)
foreach(_t IN LISTS _types)
  math(EXPR _n "${_n} + 1")
  string(APPEND _script "{\"action\": \"slide\", \"index\": ${_n}}\n")
  string(APPEND _script "{\"action\": \"choose\", \"menu\": \"kgInsertChartTypes\", \"item\": \"kgInsertChart_${_t}\"}\n")
endforeach()
string(APPEND _script "{\"action\": \"wait\", \"ms\": 600}\n{\"action\": \"save\"}\n")
file(WRITE fourteen.jsonl "${_script}")

expect_run(ARGS new blank.pptx --slides 14 EXIT 0)
execute_process(COMMAND ${KG_TOOL} script blank.pptx fourteen.jsonl --out script.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
drop_perf_log_lines(out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kg-ppt script: exit ${rc}\n${out}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" _replies "${out}")
list(LENGTH _replies _count)
if(NOT _count EQUAL 32)  # start, 28 actions, wait, save, quit
  message(FATAL_ERROR "kg-ppt script answered ${_count} lines:\n${out}")
endif()
foreach(_t IN LISTS _types)
  if(NOT out MATCHES "INFO ribbon Insert chart \\(${_t}\\): pptcom:[0-9a-f-]+ with [0-9]+ shapes in [0-9.]+ ms")
    message(FATAL_ERROR "no insert of ${_t} in the log:\n${out}")
  endif()
endforeach()
foreach(_line IN ITEMS "\"action\":\"start\",(\"host\":\\[[^]]*\\],)?\"line\":0,\"log\":\\[\"INFO connected kg_ppt_addin 1.9.16; OnConnection took [0-9.]+ ms\",\"INFO overlay installed\"\\],\"ok\":true,\"ribbon\":true"
                       "INFO text measurer ready in [0-9]+ ms"
                       "\"action\":\"quit\",\"com_objects_left\":0,\"file\":\"script.pptx\",\"line\":31,\"log\":\\[\"INFO disconnected\"\\]")
  if(NOT out MATCHES "${_line}")
    message(FATAL_ERROR "kg-ppt script: no line matching ${_line}:\n${out}")
  endif()
endforeach()
if(out MATCHES "\"ok\":false")
  message(FATAL_ERROR "an action failed:\n${out}")
endif()
execute_process(COMMAND ${KG_TOOL} charts script.pptx OUTPUT_VARIABLE charts RESULT_VARIABLE rc)
string(JSON n LENGTH "${charts}" charts)
if(NOT rc EQUAL 0 OR NOT n EQUAL 14)
  message(FATAL_ERROR "kg-ppt charts found ${n} charts (exit ${rc})")
endif()
foreach(_i RANGE 13)
  string(JSON _slide GET "${charts}" charts ${_i} slide_id)
  list(APPEND _slides ${_slide})
endforeach()
list(REMOVE_DUPLICATES _slides)
list(LENGTH _slides _distinct)
if(NOT _distinct EQUAL 14)
  message(FATAL_ERROR "the fourteen charts are on ${_distinct} slides")
endif()

impress_to_pdf(script.pptx 14)
impress_pages_inked(script.pdf page 14)
