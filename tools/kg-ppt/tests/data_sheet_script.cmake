# What the data-sheet tests share: a kg-ppt script run and its replies one a
# line, for line_is (cmake/KgCliCheck.cmake).

# run_data_sheet_script(<deck> <script> <saved deck> [ENV <VAR=value>...]):
# runs the script with the variables set and fails unless it exits 0; sets
# out (";" in chart documents, CMake's list separator, read ","), err and
# _lines (the reply lines).
function(run_data_sheet_script deck script saved)
  cmake_parse_arguments(R "" "" "ENV" ${ARGN})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${R_ENV} ${KG_TOOL} script ${deck} ${script} --out ${saved}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "script failed: exit ${rc}\n${out}\n${err}")
  endif()
  drop_perf_log_lines(out)
  string(REPLACE ";" "," out "${out}")
  string(REPLACE "\n" ";" _lines "${out}")
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
  set(_lines "${_lines}" PARENT_SCOPE)
endfunction()

# reply_field(<n> <var> <key>...): the value at the keys in reply line n's
# "reply" (a JSON text for objects and arrays, empty for null).
function(reply_field n var)
  set(_line "")
  foreach(_each IN LISTS _lines)
    if(_each MATCHES "\"line\":${n}[,}]")
      set(_line "${_each}")
    endif()
  endforeach()
  string(JSON _value ERROR_VARIABLE _error GET "${_line}" reply ${ARGN})
  if(_error)
    message(FATAL_ERROR "reply ${n} has no ${ARGN}: ${_error}\n${_line}")
  endif()
  set(${var} "${_value}" PARENT_SCOPE)
endfunction()

# Script lines (add_line, script_replies.cmake): a request to the data sheet,
# one of its commands, and a wait until the add-in's state (with the
# program's own answer) holds HOLDS, its line noted in _held.
macro(data_sheet method params)
  add_line("{\"action\": \"data_sheet\", \"method\": \"${method}\", \"params\": ${params}}")
endmacro()
macro(sheet_command command params)
  data_sheet(command "{\"command\": \"${command}\", \"params\": ${params}}")
endmacro()
macro(state_holds holds)
  add_line("{\"action\": \"settle\", \"ms\": 120000, \"until\": {\"method\": \"GetDataSheetState\", \"holds\": {${holds}}}}")
  list(APPEND _held ${_n})
endmacro()

# insert_pie(<deck> <slide> <var>): a pie chart inserted on slide <slide> by
# `kg-ppt insert`; its chart_ref in <var>.
function(insert_pie deck slide var)
  execute_process(COMMAND ${KG_TOOL} insert ${deck} --slide ${slide} --type pie
                  RESULT_VARIABLE rc OUTPUT_VARIABLE _inserted)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "insert failed: exit ${rc}")
  endif()
  string(JSON _ref GET "${_inserted}" chart_ref)
  set(${var} "${_ref}" PARENT_SCOPE)
endfunction()

# A script line calling an operation of the add-in's automation object.
macro(call method request)
  add_line("{\"action\": \"call\", \"method\": \"${method}\", \"request\": ${request}}")
endmacro()

# The add-in's log line when it tells the data sheet its chart is in no
# open presentation, and the notice the sheet then shows.
set(_told "is in no open presentation. the data sheet is told")
set(_deleted "This change did not reach the chart: the chart was deleted or its presentation closed")
