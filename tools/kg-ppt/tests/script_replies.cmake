# One script run of the deck, saved as out_deck, its replies in out_var;
# fails on a failed line.
function(run_script deck script out_deck out_var)
  execute_process(COMMAND ${KG_TOOL} script ${deck} ${script} --out ${out_deck}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
    message(FATAL_ERROR "${script} failed (${rc}):\n${out}\n${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# The reply a user-action script gave for one of its lines. The replies
# (`_replies`, one JSON object a line, each with its script `line`) are
# looked up by line, not by position: an action that runs inside an open
# popup's loop (an Escape closing it) answers before the line that opened it.
function(reply_of line var)
  foreach(_r IN LISTS _replies)
    string(JSON _l GET "${_r}" line)
    if(_l EQUAL ${line})
      set(${var} "${_r}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  string(REPLACE ";" "\n" _all "${_replies}")
  message(FATAL_ERROR "no reply for line ${line}:\n${_all}")
endfunction()

# Splits a script's output into `_replies` and sets `_reply_<line>` to each
# line's reply, in the caller's scope. A function, not a macro: a macro's
# argument is pasted into its body and parsed again, and a reply's text
# (backslashes, "${" in a log line) would be read as CMake code.
function(index_replies text)
  string(REGEX MATCHALL "[^\n]+" _all "${text}")
  foreach(_reply IN LISTS _all)
    string(JSON _line GET "${_reply}" line)
    set(_reply_${_line} "${_reply}" PARENT_SCOPE)
  endforeach()
  set(_replies "${_all}" PARENT_SCOPE)
endfunction()

# Fails unless the member at the path after `want` in the reply of `line`
# (indexed by index_replies) is `want`.
function(expect_json line want)
  string(JSON _got ERROR_VARIABLE _missing GET "${_reply_${line}}" ${ARGN})
  if(_missing OR NOT _got STREQUAL want)
    message(FATAL_ERROR "line ${line}: ${ARGN} is '${_got}', not '${want}':\n${_reply_${line}}")
  endif()
endfunction()

# A script built line by line: add_line appends one action's JSON line to
# `_script` and keeps its line number in `_n`, for the checks of its reply.
macro(add_line text)
  string(APPEND _script "${text}\n")
  math(EXPR _n "${_n} + 1")
endmacro()

# The reply to script line n in the caller's `out` (a script's whole
# output), found by its "line"; for replies that may hold semicolons
# (chart documents, number formats), which a list would split.
function(output_reply n var)
  string(REGEX MATCH "\n{\"action\":[^\n]*\"line\":${n},[^\n]*" line "\n${out}")
  string(STRIP "${line}" line)
  set(${var} "${line}" PARENT_SCOPE)
endfunction()

# The text of the reply's `state` member at `key` in var, or NULL where the
# member is null (a notice not shown).
function(state_text reply key var)
  string(JSON _type TYPE "${reply}" state ${key})
  if(_type STREQUAL "NULL")
    set(${var} NULL PARENT_SCOPE)
  else()
    string(JSON _got GET "${reply}" state ${key})
    set(${var} "${_got}" PARENT_SCOPE)
  endif()
endfunction()
