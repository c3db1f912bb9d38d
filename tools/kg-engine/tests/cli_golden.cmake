# kg-engine golden outputs: the layout and check of the fourteen default
# documents and of the fixture documents in the engine's tests/data/golden,
# and a table of format and measure calls, compared byte for byte with the
# committed outputs. Each output file holds the tool's stdout, then a line
# "--- exit N" and its stderr.
#
# Regenerate after an intended change of output:
#   KG_GOLDEN_UPDATE=1 ctest --test-dir build/dev -R kg-engine_cli_golden
set(_golden "${CMAKE_CURRENT_LIST_DIR}/../../../src-pptx-com-addin/engine/tests/data/golden")
get_filename_component(_golden "${_golden}" ABSOLUTE)
set(_defaults "${_golden}/../../../data/defaults")
set(_update "$ENV{KG_GOLDEN_UPDATE}")
set(_failures "")

# Runs the tool with ARGS (after an optional environment prefix ENV) and
# compares stdout, exit code and stderr with the file out/NAME.
function(golden_run name)
  cmake_parse_arguments(G "" "" "ARGS;ENV" ${ARGN})
  if(G_ENV)
    set(_cmd ${CMAKE_COMMAND} -E env ${G_ENV} ${KG_TOOL} ${G_ARGS})
  else()
    set(_cmd ${KG_TOOL} ${G_ARGS})
  endif()
  execute_process(COMMAND ${_cmd} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # Error messages name the document by its path: keep them independent of
  # where the tree is checked out.
  string(REPLACE "${_golden}/" "" err "${err}")
  set(_got "${out}--- exit ${rc}\n${err}")
  set(_file "${_golden}/out/${name}")
  if(_update)
    file(WRITE "${_file}" "${_got}")
    return()
  endif()
  if(NOT EXISTS "${_file}")
    set(_failures "${_failures}\n${name}: no golden output" PARENT_SCOPE)
    return()
  endif()
  file(READ "${_file}" _want)
  if(NOT _got STREQUAL _want)
    file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/${name}" "${_got}")
    set(_failures "${_failures}\n${name}: differs (got ${CMAKE_CURRENT_BINARY_DIR}/${name})" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB _default_docs "${_defaults}/*.json")
file(GLOB _fixture_docs "${_golden}/docs/*.json")
list(SORT _default_docs)
list(SORT _fixture_docs)
foreach(_doc IN LISTS _default_docs)
  get_filename_component(_name "${_doc}" NAME_WE)
  golden_run("default-${_name}.layout.json" ARGS layout "${_doc}")
  golden_run("default-${_name}.check.json" ARGS check "${_doc}")
endforeach()
foreach(_doc IN LISTS _fixture_docs)
  get_filename_component(_name "${_doc}" NAME_WE)
  golden_run("${_name}.layout.json" ARGS layout "${_doc}")
  golden_run("${_name}.check.json" ARGS check "${_doc}")
endforeach()

# The arrow switches change where annotation room goes.
golden_run("level_lines_and_arrows.switches-on.layout.json" ENV KORVAGRAPH_FEATURE_ARROW_LANES=1
           KORVAGRAPH_FEATURE_ARROW_GEOMETRY=true ARGS layout "${_golden}/docs/level_lines_and_arrows.json")
golden_run("level_lines_and_arrows.step.layout.json" ARGS layout "${_golden}/docs/level_lines_and_arrows.json" --step 4)

set(_format_cases
  "1234567.891|{\"mode\":\"custom\",\"customFormat\":{\"decimalPlaces\":2}}"
  "-0.125|{\"mode\":\"custom\",\"customFormat\":{\"decimalPlaces\":1,\"postfix\":\"%\",\"signDisplay\":\"always\"}}"
  "1500000|{\"mode\":\"custom\",\"customFormat\":{\"scaleDown\":6,\"decimalPlaces\":1,\"postfix\":\"M\",\"prefix\":\"EUR \"}}"
  "0.000123|null"
  "1e21|null"
  "-42|{\"mode\":\"custom\",\"customFormat\":{\"decimalPlaces\":0,\"thousandSeparator\":\" \",\"decimalSeparator\":\",\"}}"
  "98765.4321|{\"mode\":\"custom\",\"customFormat\":{\"decimalPlaces\":3,\"forceDecimals\":false}}")
set(_i 0)
foreach(_case IN LISTS _format_cases)
  string(FIND "${_case}" "|" _bar)
  string(SUBSTRING "${_case}" 0 ${_bar} _value)
  math(EXPR _from "${_bar} + 1")
  string(SUBSTRING "${_case}" ${_from} -1 _format)
  golden_run("format-${_i}.json" ARGS format "${_value}" "${_format}")
  math(EXPR _i "${_i} + 1")
endforeach()

set(_measure_cases "Revenue|Arial|12" "Q1 2025|Liberation Sans|10.5" "Wide WWWW text|Calibri|16"
                   "Übergrößenträger|Arial|11" "12,345.67|Verdana|9")
set(_i 0)
foreach(_case IN LISTS _measure_cases)
  string(REPLACE "|" ";" _parts "${_case}")
  golden_run("measure-${_i}.json" ARGS measure ${_parts})
  math(EXPR _i "${_i} + 1")
endforeach()

if(_failures)
  message(FATAL_ERROR "golden outputs differ:${_failures}")
endif()
