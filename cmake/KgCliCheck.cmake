# expect_run(ARGS <args...> EXIT <code> [STDOUT <regex>] [STDERR <regex>] [INPUT <file>])
# Runs ${KG_TOOL} and checks its exit code and streams. The tools' tests/cli_*.cmake
# files call it; kg_cli_tests() runs each file as a CTest test.
function(expect_run)
  cmake_parse_arguments(E "" "EXIT;STDOUT;STDERR;INPUT" "ARGS" ${ARGN})
  if(E_INPUT)
    execute_process(COMMAND ${KG_TOOL} ${E_ARGS} INPUT_FILE ${E_INPUT}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  else()
    execute_process(COMMAND ${KG_TOOL} ${E_ARGS}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  endif()
  if(NOT rc EQUAL E_EXIT)
    sanitizer_frames_named(err)
    message(FATAL_ERROR "${KG_TOOL} ${E_ARGS}: exit ${rc}, expected ${E_EXIT}\nstdout: ${out}\nstderr: ${err}")
  endif()
  if(DEFINED E_STDOUT AND NOT out MATCHES "${E_STDOUT}")
    message(FATAL_ERROR "${KG_TOOL} ${E_ARGS}: stdout does not match '${E_STDOUT}':\n${out}")
  endif()
  if(DEFINED E_STDERR AND NOT err MATCHES "${E_STDERR}")
    message(FATAL_ERROR "${KG_TOOL} ${E_ARGS}: stderr does not match '${E_STDERR}':\n${err}")
  endif()
endfunction()

# run(<var> <args...>): ${KG_TOOL} with the arguments, which must succeed;
# its standard output in <var>.
function(run var)
  execute_process(COMMAND ${KG_TOOL} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    sanitizer_frames_named(err)
    message(FATAL_ERROR "${KG_TOOL} ${ARGN}: exit ${rc}\n${out}\n${err}")
  endif()
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

# deck_charts(<var> <deck.pptx>): what `kg-ppt charts <deck>` prints, which
# must succeed. Its answer depends on the deck's bytes alone, so a deck with
# the bytes of one listed before in the same file of cases (the same file
# read again, a deck an undo brought back to the one it started from) gets
# that listing without the tool reading it again.
function(deck_charts var deck)
  file(MD5 "${deck}" _sum)
  get_property(_known GLOBAL PROPERTY KG_DECK_CHARTS_${_sum} SET)
  if(NOT _known)
    execute_process(COMMAND ${KG_TOOL} charts ${deck} RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
    if(NOT _rc EQUAL 0)
      sanitizer_frames_named(_err)
      message(FATAL_ERROR "${KG_TOOL} charts ${deck}: exit ${_rc}\nstdout: ${_out}\nstderr: ${_err}")
    endif()
    set_property(GLOBAL PROPERTY KG_DECK_CHARTS_${_sum} "${_out}")
  endif()
  get_property(_listing GLOBAL PROPERTY KG_DECK_CHARTS_${_sum})
  set(${var} "${_listing}" PARENT_SCOPE)
endfunction()

# sanitizer_frames_named(<var>): a sanitizer report in the text, written
# without its symbolizer (symbolize=0: KgCliRun.cmake), gets each frame's
# function, file and line from addr2line after its "(<file>+0x<offset>)".
function(sanitizer_frames_named var)
  set(_text "${${var}}")
  if(NOT _text MATCHES "Sanitizer")
    return()
  endif()
  find_program(ADDR2LINE addr2line)
  string(REGEX MATCHALL "#[0-9]+ 0x[0-9a-f]+  \\([^()\n ]+\\+0x[0-9a-f]+\\)" _frames "${_text}")
  if(NOT ADDR2LINE OR NOT _frames)
    return()
  endif()
  list(REMOVE_DUPLICATES _frames)
  foreach(_frame IN LISTS _frames)
    string(REGEX MATCH "\\(([^()\n ]+)\\+0x([0-9a-f]+)\\)" _ "${_frame}")
    # The frame holds a return address: the call is the byte before it.
    math(EXPR _at "0x${CMAKE_MATCH_2} - 1" OUTPUT_FORMAT HEXADECIMAL)
    execute_process(COMMAND ${ADDR2LINE} -f -C -i -p -e "${CMAKE_MATCH_1}" ${_at}
                    OUTPUT_VARIABLE _where ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REPLACE "\n" " " _where "${_where}")
    string(REPLACE "${_frame}" "${_frame} in ${_where}" _text "${_text}")
  endforeach()
  set(${var} "${_text}" PARENT_SCOPE)
endfunction()

# drop_perf_log_lines(<var>): removes the add-in's "INFO perf: <step> took N ms"
# entries from the log arrays of a script's replies. They are written only
# when a step runs slow on the wall clock, so a loaded machine adds them to
# replies whose logs the tests match exactly.
function(drop_perf_log_lines var)
  set(_text "${${var}}")
  string(REGEX REPLACE "\"INFO perf: [^\"]*\"," "" _text "${_text}")
  string(REGEX REPLACE ",?\"INFO perf: [^\"]*\"" "" _text "${_text}")
  set(${var} "${_text}" PARENT_SCOPE)
endfunction()

# first_line_holding(<var> <text> <literal>...): the first line of the text
# that holds one of the literal strings, without its newline; empty when
# none does. A script's replies run to tens of kilobytes a line, and a
# regular expression that begins with "[^\n]*" tries every place of every
# line before the one it finds (seconds for a 100 kB output): string(FIND)
# finds the literal, and the line is cut around it.
function(first_line_holding var text)
  set(_first -1)
  foreach(_literal IN LISTS ARGN)
    string(FIND "${text}" "${_literal}" _at)
    if(_at GREATER -1 AND (_first EQUAL -1 OR _at LESS _first))
      set(_first ${_at})
    endif()
  endforeach()
  if(_first EQUAL -1)
    set(${var} "" PARENT_SCOPE)
    return()
  endif()
  string(SUBSTRING "${text}" 0 ${_first} _head)
  string(FIND "${_head}" "\n" _start REVERSE)
  math(EXPR _start "${_start} + 1")
  string(SUBSTRING "${text}" ${_start} -1 _rest)
  string(FIND "${_rest}" "\n" _end)
  string(SUBSTRING "${_rest}" 0 ${_end} _line)
  set(${var} "${_line}" PARENT_SCOPE)
endfunction()

# line_is(<n> <regex>): the reply to line n (from 1) of a kg-ppt script
# matches; the replies are the caller's _lines (one a line), its out and err
# are shown when not.
function(line_is n regex)
  set(_line "")
  foreach(_each IN LISTS _lines)
    if(_each MATCHES "\"line\":${n}[,}]")
      set(_line "${_each}")
    endif()
  endforeach()
  if(NOT _line MATCHES "${regex}")
    message(FATAL_ERROR "reply ${n} does not match ${regex}:\n${_line}\n\nall:\n${out}\n${err}")
  endif()
endfunction()

# expect_helps(<tool name> <command>...): the tool's front door. `--version`
# prints "<tool> <version>"; `--help` and each command's `--help` (and
# `-h` right after it) exit 0 and print that usage, every line within 100
# columns.
function(expect_helps tool)
  expect_run(ARGS --version EXIT 0 STDOUT "^${tool} [0-9]+\\.[0-9]+\\.[0-9]+\n$")
  expect_run(ARGS -V EXIT 0 STDOUT "^${tool} [0-9]")
  foreach(_cmd IN LISTS ARGN)
    foreach(_flag --help -h)
      execute_process(COMMAND ${KG_TOOL} ${_cmd} ${_flag} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
      if(NOT rc EQUAL 0 OR NOT out MATCHES "^usage: ${tool} ${_cmd}( |\n)")
        message(FATAL_ERROR "${tool} ${_cmd} ${_flag}: exit ${rc}, expected 0 and its usage\nstdout: ${out}\nstderr: ${err}")
      endif()
      # Brackets would keep a list's items together: count them as any column.
      string(REGEX REPLACE "[][;]" "_" _lines "${out}")
      string(REPLACE "\n" ";" _lines "${_lines}")
      foreach(_line IN LISTS _lines)
        string(LENGTH "${_line}" _n)
        if(_n GREATER 100)
          message(FATAL_ERROR "${tool} ${_cmd} --help: a line of ${_n} columns: ${_line}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  expect_run(ARGS --help EXIT 0 STDOUT "^usage: ${tool} <command>")
endfunction()
